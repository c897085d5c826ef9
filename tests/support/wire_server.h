#pragma once

// Private to velira_test_support: the only file that includes httplib.h.

#include <httplib.h>

#include <openssl/ssl.h>

#include <string>

namespace velira {

// An httplib::Server that drives each connection itself, over plain TCP or
// TLS, so that
//  - the request is recorded byte for byte as it arrived: httplib keeps
//    headers in a sorted multimap, and tests need their wire order;
//  - every wait (idle keep-alive, handshake, I/O, a handler holding a
//    request back on purpose) ends the moment the server is interrupted,
//    so shutting down never waits on a client;
//  - the bytes on the wire are only what the handler set: no compression
//    and no Range handling on httplib's initiative.
// Parsing, routing and response writing stay httplib's.
class WireServer final : public httplib::Server
{
public:
    // Plain HTTP when `tls` is null; otherwise TLS with this context, which
    // the server then owns.
    explicit WireServer(SSL_CTX *tls);
    ~WireServer() override;

    WireServer(const WireServer &) = delete;
    WireServer &operator=(const WireServer &) = delete;

    // Runs the accept loop on the calling thread until stop().
    bool run();

    // Wakes every waiting connection and handler; from then on nothing more
    // is read or written. Call before stop(), from any thread.
    void interrupt();

    // The following work only inside a handler, on the thread httplib runs
    // it on (each connection is served by one thread from start to end).

    // Bytes of the current request as read so far: its head, then its body.
    static std::string currentRequestBytes();
    // Keeps the request waiting `ms` milliseconds, or until interrupt() when
    // `ms` is negative. Returns false, and abandons the connection, when the
    // server is interrupted or the client hangs up first.
    static bool holdCurrentRequest(int ms);
    // Writes nothing more on this connection and closes it abruptly (no TLS
    // close_notify), like a peer that drops off mid-transfer.
    static void abandonCurrentConnection();

private:
    bool process_and_close_socket(socket_t sock) override;

    SSL_CTX *m_tls;
    int m_wakeFd; // an eventfd that turns readable, for good, on interrupt()
};

} // namespace velira
