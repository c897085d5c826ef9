#pragma once

#include "received_request.h"
#include "scripted_reply.h"
#include "test_certificates.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <memory>

namespace velira {

// A real HTTP or HTTPS server on 127.0.0.1 that answers what a test scripts
// and records what it receives, for testing network clients end to end.
//
// It listens on a free port from construction to destruction, on threads of
// its own, so the test's event loop stays free for the client. Routes are
// matched on method and path (the query is ignored), except that a route
// scripted with a query ("/api/x.php?action=a") matches only that exact
// target and wins over the bare path; unscripted routes answer 404 with an
// empty body. Every request is recorded byte-exact, headers in
// wire order, over plain HTTP and HTTPS alike.
class ScriptedServer
{
public:
    // Plain HTTP.
    ScriptedServer();
    // HTTPS presenting `identity`, e.g. testCertificates().server (trusted
    // once its CA is added) or testCertificates().untrusted.
    explicit ScriptedServer(const TlsIdentity &identity);
    // Stops at once, even with requests held by `never` or a delay: those
    // connections are closed without an answer.
    ~ScriptedServer();

    ScriptedServer(const ScriptedServer &) = delete;
    ScriptedServer &operator=(const ScriptedServer &) = delete;

    QUrl baseUrl() const; // http(s)://127.0.0.1:PORT
    // baseUrl() with `pathAndQuery` ("/api/x.php?a=1") appended.
    QUrl url(const QByteArray &pathAndQuery) const;
    quint16 port() const;

    // Answers `reply` to every request for `method` (exact, e.g. "GET") and
    // `path`, replacing what that route had.
    void script(const QByteArray &method, const QByteArray &path, const ScriptedReply &reply);
    // Same, for any method; a method-specific script for the path wins.
    void script(const QByteArray &path, const ScriptedReply &reply);
    // Successive requests take successive replies; the last one repeats. An
    // empty list makes the route unscripted again.
    void scriptSequence(const QByteArray &method, const QByteArray &path,
                        const QList<ScriptedReply> &replies);
    void scriptSequence(const QByteArray &path, const QList<ScriptedReply> &replies);

    // Requests received so far, in arrival order (recorded before any delay,
    // so held requests are included).
    QList<ReceivedRequest> received() const;
    qsizetype receivedCount() const;
    // Processes Qt events until `count` requests have arrived; false on
    // timeout.
    bool waitForRequests(qsizetype count, int timeoutMs = 5000) const;

    // Stalled transfers (ScriptedReply::stallAfter) that ended because the
    // client hung up, not because the server stopped.
    qsizetype hangUps() const;
    bool waitForHangUps(qsizetype count, int timeoutMs = 5000) const;

    // Bytes of repeated bodies (ScriptedReply::repeatedTo) written to
    // clients so far: what left the server, whether read or not.
    qint64 bodyBytesSent() const;

    // Forgets all scripts and all recorded requests.
    void reset();

private:
    void start();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace velira
