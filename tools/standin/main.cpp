/*
 * Chooses between the help text, the admin client, hashing an access code and, by default, running
 * the server. Signal blocking and the Qt application are set up on the server path alone. Errors
 * thrown on any path are caught in main() and become a message on stderr and an exit code.
 */
#include "admin_client.h"
#include "credentials.h"
#include "standin_options.h"
#include "standin_server.h"

#include <QGuiApplication>

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int printHash()
{
    // Prompting and hiding the input make sense at a terminal only; piped input is read as it
    // comes. Prompts go to stderr, leaving the hash alone on stdout.
    const bool terminal = ::isatty(STDIN_FILENO);
    termios saved {};
    if (terminal) {
        std::cerr << "access code: " << std::flush;
        ::tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string code;
    std::getline(std::cin, code);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter key was not echoed either, so the line is ended here.
        std::cerr << "\n";
    }
    // End of input without any text also lands here.
    if (code.empty()) {
        std::cerr << "empty access code\n";
        return 1;
    }
    std::cout << velira::standin::hashAccessCode(code) << "\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    using namespace velira::standin;
    std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
            std::cout << usageText();
            return 0;
        }
        if (!args.empty() && args[0] == "admin")
            return runAdminClient(parseAdminOptions({ args.begin() + 1, args.end() }));
        if (!args.empty() && args[0] == "hash-code")
            return printHash();

        const ServerOptions options = parseServerOptions(args);

        // Blocked before any thread starts, so only the server's signal
        // thread ever receives them.
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        // New threads inherit this mask, so the call must stay ahead of QGuiApplication and
        // runServer().
        pthread_sigmask(SIG_BLOCK, &set, nullptr);

        // Fonts for the drawn covers and PDFs need a GUI application, never a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt keeps referring to these, so they must outlive `app`. It is given the program name
        // alone and never sees the server's options.
        int qtArgc = 1;
        char *qtArgv[] = { argv[0], nullptr };
        QGuiApplication app(qtArgc, qtArgv);
        return runServer(options);
    } catch (const std::invalid_argument &e) {
        // This handler must precede the std::exception one, which would otherwise catch the same
        // error.
        std::cerr << "velira-standin: " << e.what() << "\n\n" << usageText();
        return 64;
    } catch (const std::exception &e) {
        std::cerr << "velira-standin: " << e.what() << "\n";
        return 1;
    }
}
