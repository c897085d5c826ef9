#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QUrl>

#include <atomic>
#include <memory>

namespace velira {

// Holds the replies scripted with it until the test releases it, so a test
// decides when an answer comes instead of guessing with a delay.
class ReplyHold
{
public:
    void release() { m_released = true; }
    bool isReleased() const { return m_released; }

private:
    std::atomic<bool> m_released = false;
};

// What the scripted server answers to one request.
struct ScriptedReply
{
    int status = 200;
    // Sent as given. Without a Content-Type, a non-empty body goes out as
    // text/plain. A Content-Length here is ignored: the server computes it
    // (see announcedLength for lying about it).
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // Wait this long before answering (ends early if the server stops or the
    // client hangs up; then nothing is sent).
    int delayMs = 0;
    // Accept the request and never answer; the connection is closed when the
    // server stops or the client gives up.
    bool never = false;
    // When larger than body.size(): announce this Content-Length, send only
    // `body`, then drop the connection (a transfer cut short).
    qint64 announcedLength = -1;
    // When 0 or more: announce the whole body, send only its first
    // `stallAfter` bytes, then fall silent until the client hangs up or the
    // server stops (a transfer that stops moving).
    qint64 stallAfter = -1;
    // Above 1: the body goes out chunked (no Content-Length) in this many
    // pieces, `pieceGapMs` apart, as a body of unknown length grows.
    int pieces = 0;
    int pieceGapMs = 0;
    // When larger than body.size(): the body is `body` repeated up to this
    // many bytes, made as it is sent (never held whole), with a
    // Content-Length when `announceRepeated`, chunked otherwise. The bytes
    // written are counted (ScriptedServer::bodyBytesSent).
    qint64 repeatedLength = -1;
    bool announceRepeated = false;
    // When set: the answer waits until this is released (or the server
    // stops, or the client hangs up; then nothing is sent).
    std::shared_ptr<const ReplyHold> hold = nullptr;

    static ScriptedReply json(int status, QByteArray body);
    static ScriptedReply text(int status, QByteArray body);
    // Status plus a Location header, nothing else.
    static ScriptedReply redirect(int status, const QUrl &location);
    static ScriptedReply neverAnswer();

    // Copies with one more setting, for chaining onto the helpers above.
    ScriptedReply withHeader(QByteArray name, QByteArray value) const;
    ScriptedReply withDelay(int ms) const;
    ScriptedReply heldBy(std::shared_ptr<const ReplyHold> until) const;
    ScriptedReply cutShortAt(qint64 announced) const;
    ScriptedReply stalledAfter(qint64 sent) const;
    ScriptedReply inPieces(int count, int gapMs) const;
    ScriptedReply repeatedTo(qint64 length, bool announced) const;

    QByteArray headerValue(QByteArrayView name) const; // case-insensitive
};

} // namespace velira
