/*
 * Brings up the HTTPS server on the loopback address, runs it until it is stopped, and cleans up.
 * runServer() first does the steps that can be refused, each ending in a message and exit code 2:
 * sample data, certificate, state directory with its lock, port, admin file. Only then does it
 * start the signal thread, announce the address and listen. The lock is taken before anything is
 * written for other processes to read and is released last.
 */
#include "standin_server.h"

#include "admin_endpoint.h"
#include "assistant_endpoint.h"
#include "cover_painter.h"
#include "credentials.h"
#include "http_json.h"
#include "main_endpoint.h"
#include "pdf_shelf.h"
#include "sample_data.h"
#include "service_state.h"
#include "static_routes.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <thread>

namespace velira::standin {

namespace fs = std::filesystem;

namespace {

bool writePrivateFile(const fs::path &file, const std::string &content)
{
    // O_NOFOLLOW makes the open fail if the last part of the path is a symbolic link, so the
    // content cannot land in the link's target.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    // The mode given to open() counts only for a new file; this narrows one that already existed,
    // before any content goes in.
    bool ok = ::fchmod(fd, 0600) == 0;
    std::size_t written = 0;
    while (ok && written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        // An interrupted write has stored nothing, so it is simply repeated. A short write moves
        // `written` on and the loop sends the remainder.
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        written += ok ? static_cast<std::size_t>(n) : 0;
    }
    // close() stands first so that the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}

// Held for the whole run: two stand-ins sharing a state directory would
// overwrite each other's admin file.
int lockStateDir(const fs::path &dir)
{
    // The lock belongs to this open descriptor, so the caller must keep it open. The kernel drops
    // it when the process ends, so a leftover standin.lock does not block the next start. LOCK_NB
    // fails at once instead of waiting.
    const int fd = ::open((dir / "standin.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool makePrivateDir(const fs::path &dir)
{
    std::error_code ec;
    // create_directories() returns false for a directory that already exists, so success is judged
    // by the check below. The chmod there also narrows an existing directory.
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec) && ::chmod(dir.c_str(), 0700) == 0;
}

} // namespace

int runServer(const ServerOptions &options)
{
    SampleData data;
    try {
        data = loadSampleData(options.dataDir);
    } catch (const std::exception &e) {
        std::cerr << "velira-standin: " << e.what() << "\n";
        return 2;
    }
    std::error_code ec;
    if (!fs::is_regular_file(options.certificate, ec) || !fs::is_regular_file(options.privateKey, ec)) {
        std::cerr << "velira-standin: no certificate at " << options.certificate.string() << " and "
                  << options.privateKey.string() << "\n  make one with scripts/make-standin-cert.sh <dir>"
                  << " and pass --cert <dir>/server.pem --key <dir>/server.key\n";
        return 2;
    }
    if (!makePrivateDir(options.stateDir)) {
        std::cerr << "velira-standin: cannot use the state directory " << options.stateDir.string() << "\n";
        return 2;
    }
    const int lock = lockStateDir(options.stateDir);
    if (lock < 0) {
        std::cerr << "velira-standin: another stand-in uses " << options.stateDir.string()
                  << "; stop it or pass --state <another dir>\n";
        return 2;
    }

    httplib::SSLServer server(options.certificate.c_str(), options.privateKey.c_str());
    if (!server.is_valid()) {
        std::cerr << "velira-standin: the certificate or its key cannot be loaded\n";
        return 2;
    }
    // 1 << 20 is 1,048,576 bytes, so request bodies are limited to 1 MiB.
    server.set_payload_max_length(1 << 20);
    server.set_keep_alive_timeout(10);
    server.set_tcp_nodelay(true);
    // Room for the application's parallel connections, kept alive, plus
    // covers and admin commands at the same time.
    server.new_task_queue = [] { return new httplib::ThreadPool(16); };
    server.set_exception_handler([](const httplib::Request &, httplib::Response &res, std::exception_ptr) {
        sendMessage(res, 500, "Não foi possível concluir a operação.");
    });

    // Binding is separate from listening so that the real port is known for the main endpoint, the
    // admin file and the announcement. Port 0 lets the system choose; a failure in either branch
    // ends up at or below 0.
    const int port = options.port == 0 ? server.bind_to_any_port("127.0.0.1")
                                       : (server.bind_to_port("127.0.0.1", options.port) ? options.port : -1);
    if (port <= 0) {
        std::cerr << "velira-standin: cannot listen on 127.0.0.1:" << options.port << "\n";
        return 2;
    }

    // The static routes hold references to `state` and `covers`, so these objects have to live
    // until listening has ended, as locals of this function do.
    ServiceState state(std::move(data));
    PdfShelf pdfs(options.stateDir / "pdf-cache");
    CoverPainter covers;
    AssistantDesk desk(state);
    const std::string adminKey = randomHex(32);

    addMainEndpoint(server, state, pdfs, port);
    addAssistantEndpoints(server, state, desk);
    addStaticRoutes(server, options.dataDir / "site", options.assetsDir, state, covers);
    addAdminEndpoint(server, state, options.dataDir, adminKey);

    // Written only once the port is bound, so it carries the actual number even for port 0. The
    // certificate path is made absolute so that it holds from another working directory.
    const fs::path adminFile = options.stateDir / "admin.json";
    const nlohmann::ordered_json admin { { "port", port },
                                         { "key", adminKey },
                                         { "certificate", fs::absolute(options.certificate).string() } };
    if (!writePrivateFile(adminFile, admin.dump(2) + "\n")) {
        std::cerr << "velira-standin: cannot write " << adminFile.string() << "\n";
        return 2;
    }

    std::atomic<bool> finished { false };
    // sigwait() needs the signals blocked, and the new thread inherits that mask. Taking the
    // signal in a normal thread allows a call to server.stop(), which a signal handler could not
    // rely on. No return may be added between here and the join, because destroying a joinable
    // thread terminates the program.
    std::thread signals([&server, &finished] {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        int signal = 0;
        while (!finished) {
            if (sigwait(&set, &signal) == 0) {
                server.stop();
                return;
            }
        }
    });

    pdfs.warmUp(state.readableBooks());
    // StandinLauncher searches for this text and takes the port from it, so the wording and the
    // newline must stay in step with its pattern. std::endl also flushes, without which the line
    // could sit in the buffer of a pipe.
    std::cout << "listening on https://127.0.0.1:" << port << std::endl;
    const bool ok = server.listen_after_bind();

    finished = true;
    ::kill(::getpid(), SIGTERM); // wakes the signal thread if nothing stopped us yet
    // If a signal caused the stop, the thread has already returned; the extra SIGTERM is blocked
    // and merely stays pending.
    signals.join();
    fs::remove(adminFile, ec);
    ::close(lock);
    std::cout << "stopped" << std::endl;
    return ok ? 0 : 1;
}

} // namespace velira::standin
