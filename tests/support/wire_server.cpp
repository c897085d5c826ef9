#include "wire_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace velira {
namespace {

// Each kept-alive client connection occupies a worker for as long as it
// stays open, and so does every held request; httplib's default pool of 8
// is too small once a client opens several connections.
constexpr size_t kWorkerCount = 32;

int toMs(time_t sec, time_t usec)
{
    return static_cast<int>(sec * 1000 + usec / 1000);
}

void describe(const sockaddr_storage &address, std::string &ip, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto &v4 = reinterpret_cast<const sockaddr_in &>(address);
        inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto &v6 = reinterpret_cast<const sockaddr_in6 &>(address);
        inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

enum class Wait { Ready, TimedOut, Interrupted };

// One accepted connection, as the Stream httplib reads requests from and
// writes responses to. The socket is non-blocking; every wait polls the
// server's wake-up descriptor too.
class Connection final : public httplib::Stream
{
public:
    Connection(int fd, SSL *ssl, int wakeFd, int readTimeoutMs, int writeTimeoutMs)
        : m_fd(fd)
        , m_ssl(ssl)
        , m_wakeFd(wakeFd)
        , m_readTimeoutMs(readTimeoutMs)
        , m_writeTimeoutMs(writeTimeoutMs)
    {
    }

    ~Connection() override
    {
        if (m_ssl) {
            // A close_notify only after a clean exchange: an abandoned connection
            // must look cut off to the client, and a broken one can't send it.
            if (m_handshakeDone && !m_abandoned && !m_broken) {
                SSL_shutdown(m_ssl);
            }
            SSL_free(m_ssl);
        }
        ::close(m_fd);
    }

    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool handshake()
    {
        if (!m_ssl) {
            return true;
        }
        for (;;) {
            const int result = SSL_accept(m_ssl);
            if (result == 1) {
                m_handshakeDone = true;
                return true;
            }
            // Failed handshakes (the untrusted-certificate tests) are expected.
            const short events = wantedEvents(result);
            if (events == 0 || wait(events, m_readTimeoutMs) != Wait::Ready) {
                m_broken = true;
                ERR_clear_error();
                return false;
            }
        }
    }

    // True once bytes of a next request are there to read.
    bool awaitRequest(int idleMs)
    {
        if (m_abandoned) {
            return false;
        }
        if (m_begin < m_end || (m_ssl && SSL_pending(m_ssl) > 0)) {
            return true;
        }
        return wait(POLLIN, idleMs) == Wait::Ready;
    }

    void beginRequest() { m_consumed.clear(); }
    const std::string &consumed() const { return m_consumed; }
    void abandon() { m_abandoned = true; }

    bool hold(int ms)
    {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(ms, 0));
        for (;;) {
            int timeout = -1;
            if (ms >= 0) {
                const auto left
                    = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
                if (left.count() <= 0) {
                    return true;
                }
                timeout = static_cast<int>(left.count());
            }
            // POLLRDHUP, not POLLIN: a client that hangs up is the event; further
            // bytes it may send must not wake this loop over and over.
            pollfd fds[] = { { m_fd, POLLRDHUP, 0 }, { m_wakeFd, POLLIN, 0 } };
            const int n = ::poll(fds, 2, timeout);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 || fds[1].revents != 0 || fds[0].revents != 0) {
                m_abandoned = true;
                return false;
            }
        }
    }

    // httplib::Stream
    bool is_readable() const override
    {
        return m_begin < m_end || (m_ssl && SSL_pending(m_ssl) > 0)
            || wait(POLLIN, m_readTimeoutMs) == Wait::Ready;
    }

    bool is_writable() const override
    {
        return !m_abandoned && wait(POLLOUT, m_writeTimeoutMs) == Wait::Ready;
    }

    ssize_t read(char *ptr, size_t size) override
    {
        if (m_begin == m_end) {
            const ssize_t n = fill();
            if (n <= 0) {
                return n;
            }
            m_begin = 0;
            m_end = static_cast<size_t>(n);
        }
        // Only what httplib takes is recorded, so the record of one request
        // never runs into the next one on a kept-alive connection.
        const size_t count = std::min(size, m_end - m_begin);
        std::memcpy(ptr, m_buffer.data() + m_begin, count);
        m_consumed.append(m_buffer.data() + m_begin, count);
        m_begin += count;
        return static_cast<ssize_t>(count);
    }

    ssize_t write(const char *ptr, size_t size) override
    {
        size_t done = 0;
        while (done < size) {
            if (m_abandoned || m_broken) {
                return -1;
            }
            short events = 0;
            if (m_ssl) {
                const int n = SSL_write(m_ssl, ptr + done, static_cast<int>(size - done));
                if (n > 0) {
                    done += static_cast<size_t>(n);
                    continue;
                }
                events = wantedEvents(n);
            } else {
                const ssize_t n = ::send(m_fd, ptr + done, size - done, MSG_NOSIGNAL);
                if (n >= 0) {
                    done += static_cast<size_t>(n);
                    continue;
                }
                events = (errno == EAGAIN || errno == EWOULDBLOCK) ? POLLOUT : 0;
                if (errno == EINTR) {
                    continue;
                }
            }
            if (events == 0 || wait(events, m_writeTimeoutMs) != Wait::Ready) {
                m_broken = true;
                return -1;
            }
        }
        return static_cast<ssize_t>(done);
    }

    void get_remote_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (::getpeername(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            describe(address, ip, port);
        }
    }

    void get_local_ip_and_port(std::string &ip, int &port) const override
    {
        sockaddr_storage address {};
        socklen_t length = sizeof address;
        if (::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) == 0) {
            describe(address, ip, port);
        }
    }

    socket_t socket() const override { return m_fd; }

private:
    // What a non-blocking TLS call that returned `result` waits for; 0 when
    // the connection is over (closed, reset or a protocol error).
    short wantedEvents(int result)
    {
        switch (SSL_get_error(m_ssl, result)) {
        case SSL_ERROR_WANT_READ:
            return POLLIN;
        case SSL_ERROR_WANT_WRITE:
            return POLLOUT;
        case SSL_ERROR_ZERO_RETURN:
            return 0;
        default:
            m_broken = true;
            ERR_clear_error();
            return 0;
        }
    }

    ssize_t fill()
    {
        for (;;) {
            if (m_abandoned || m_broken) {
                return -1;
            }
            short events = 0;
            if (m_ssl) {
                const int n = SSL_read(m_ssl, m_buffer.data(), static_cast<int>(m_buffer.size()));
                if (n > 0) {
                    return n;
                }
                events = wantedEvents(n);
                if (events == 0) {
                    return 0; // closed
                }
            } else {
                const ssize_t n = ::recv(m_fd, m_buffer.data(), m_buffer.size(), 0);
                if (n >= 0) {
                    return n;
                }
                if (errno == EINTR) {
                    continue;
                }
                if (errno != EAGAIN && errno != EWOULDBLOCK) {
                    m_broken = true;
                    return -1;
                }
                events = POLLIN;
            }
            if (wait(events, m_readTimeoutMs) != Wait::Ready) {
                return -1;
            }
        }
    }

    Wait wait(short events, int timeoutMs) const
    {
        for (;;) {
            pollfd fds[] = { { m_fd, events, 0 }, { m_wakeFd, POLLIN, 0 } };
            const int n = ::poll(fds, 2, timeoutMs);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n < 0 || fds[1].revents != 0) {
                m_abandoned = true;
                return Wait::Interrupted;
            }
            return n == 0 ? Wait::TimedOut : Wait::Ready;
        }
    }

    const int m_fd;
    SSL *const m_ssl;
    const int m_wakeFd;
    const int m_readTimeoutMs;
    const int m_writeTimeoutMs;
    std::array<char, 4096> m_buffer {};
    size_t m_begin = 0;
    size_t m_end = 0;
    std::string m_consumed;
    bool m_handshakeDone = false;
    mutable bool m_abandoned = false;
    bool m_broken = false;
};

// The connection the calling worker thread is serving; handlers reach it
// here because httplib passes them only the parsed request.
thread_local Connection *t_connection = nullptr;

struct CurrentConnection
{
    explicit CurrentConnection(Connection *connection) { t_connection = connection; }
    ~CurrentConnection() { t_connection = nullptr; }
    CurrentConnection(const CurrentConnection &) = delete;
    CurrentConnection &operator=(const CurrentConnection &) = delete;
};

Connection &current()
{
    if (!t_connection) {
        throw std::logic_error("WireServer: called outside a request handler");
    }
    return *t_connection;
}

} // namespace

WireServer::WireServer(SSL_CTX *tls)
    : m_tls(tls)
    , m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    if (m_wakeFd < 0) {
        throw std::runtime_error("WireServer: eventfd failed");
    }
    new_task_queue = [] { return new httplib::ThreadPool(kWorkerCount); };
}

WireServer::~WireServer()
{
    ::close(m_wakeFd);
    if (m_tls) {
        SSL_CTX_free(m_tls);
    }
}

bool WireServer::run()
{
    // OpenSSL writes to the socket with write(), which raises SIGPIPE when the
    // client has gone; blocked here, it is blocked in every worker the pool
    // starts from this thread, and the write just fails with EPIPE.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    return listen_after_bind();
}

void WireServer::interrupt()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

std::string WireServer::currentRequestBytes()
{
    return current().consumed();
}

bool WireServer::holdCurrentRequest(int ms)
{
    return current().hold(ms);
}

void WireServer::abandonCurrentConnection()
{
    current().abandon();
}

bool WireServer::process_and_close_socket(socket_t sock)
{
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    SSL *ssl = nullptr;
    if (m_tls) {
        ssl = SSL_new(m_tls);
        if (!ssl) {
            ::close(sock);
            return false;
        }
        SSL_set_fd(ssl, sock);
    }
    Connection connection(sock, ssl, m_wakeFd, toMs(read_timeout_sec_, read_timeout_usec_),
                          toMs(write_timeout_sec_, write_timeout_usec_));
    if (!connection.handshake()) {
        return false;
    }

    const CurrentConnection scope(&connection);
    // Removes what would make httplib rewrite the scripted response.
    const auto keepResponseAsScripted = [](httplib::Request &request) {
        request.headers.erase("Accept-Encoding");
        request.ranges.clear();
    };
    bool ok = true;
    bool closed = false;
    for (size_t left = keep_alive_max_count_; left > 0 && !closed; --left) {
        if (!connection.awaitRequest(static_cast<int>(keep_alive_timeout_sec_ * 1000))) {
            break;
        }
        connection.beginRequest();
        ok = process_request(connection, left == 1, closed, keepResponseAsScripted);
        if (!ok) {
            break;
        }
    }
    return ok;
}

} // namespace velira
