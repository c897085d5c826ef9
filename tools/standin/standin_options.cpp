/*
 * Turns command-line words into option structs. Both parsers begin with defaults, let the words
 * replace them and throw on the first thing they cannot use. Server options are name and value
 * pairs in any order, while the admin parser takes --state only at the front and leaves the rest
 * as the command. Paths that depend on the state directory are filled in last, once that directory
 * is settled.
 */
#include "standin_options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iterator>
#include <stdexcept>

namespace velira::standin {

namespace fs = std::filesystem;

fs::path defaultStateDir()
{
    // A variable that is set but empty is treated as unset. XDG_STATE_HOME=/tmp/s gives
    // /tmp/s/velira-standin; without it, HOME=/home/u gives /home/u/.local/state/velira-standin.
    if (const char *xdg = std::getenv("XDG_STATE_HOME"); xdg && *xdg)
        return fs::path(xdg) / "velira-standin";
    if (const char *home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "state" / "velira-standin";
    return fs::temp_directory_path() / "velira-standin";
}

namespace {

int parsePort(const std::string &text)
{
    int port = -1;
    const auto *end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, port);
    // from_chars stops at the first character that does not fit, so "80x" is caught by ptr != end.
    // An empty text sets ec, "-1" parses but falls below the range, and "70000" lies above it. 0
    // is allowed and makes the server pick a free port.
    if (ec != std::errc() || ptr != end || port < 0 || port > 65535)
        throw std::invalid_argument("--port expects a number from 0 to 65535");
    return port;
}

} // namespace

ServerOptions parseServerOptions(const std::vector<std::string> &args)
{
    ServerOptions options;
    options.dataDir = VELIRA_STANDIN_DATA_DIR;
    options.assetsDir = VELIRA_STANDIN_ASSETS_DIR;
    options.stateDir = defaultStateDir();

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &name = args[i];
        // The name is checked before its value is looked for, so a mistyped last word is reported
        // as unknown, not as lacking a value. The final else below stands for --state, so a name
        // added here needs its own branch or it would set the state directory.
        static const char *const known[] = { "--port", "--cert", "--key", "--data", "--assets", "--state" };
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            throw std::invalid_argument("unknown option " + name);
        if (i + 1 >= args.size())
            throw std::invalid_argument("missing value after " + name);
        // Moves past the value as well, so the loop's next step lands on a name. A repeated option
        // keeps its last value.
        const std::string &value = args[++i];
        if (name == "--port")
            options.port = parsePort(value);
        else if (name == "--cert")
            options.certificate = value;
        else if (name == "--key")
            options.privateKey = value;
        else if (name == "--data")
            options.dataDir = value;
        else if (name == "--assets")
            options.assetsDir = value;
        else
            options.stateDir = value;
    }
    // Done after the loop so that the position of --state does not matter: "--state /tmp/s" gives
    // /tmp/s/tls/server.pem. Certificate and key fall back separately.
    if (options.certificate.empty())
        options.certificate = options.stateDir / "tls" / "server.pem";
    if (options.privateKey.empty())
        options.privateKey = options.stateDir / "tls" / "server.key";
    return options;
}

AdminOptions parseAdminOptions(const std::vector<std::string> &args)
{
    AdminOptions options;
    options.stateDir = defaultStateDir();
    std::size_t i = 0;
    if (i < args.size() && args[i] == "--state") {
        if (i + 1 >= args.size())
            throw std::invalid_argument("missing value after --state");
        options.stateDir = args[i + 1];
        i += 2;
    }
    // i is at most args.size(), so the range is valid even when nothing follows --state; the empty
    // command is then refused.
    options.command.assign(args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
    if (options.command.empty())
        throw std::invalid_argument("admin needs a command");
    return options;
}

std::string usageText()
{
    // The 8443 shown here repeats the default in ServerOptions, so the two have to change
    // together.
    return "usage:\n"
           "  velira-standin [--port 8443] [--cert server.pem] [--key server.key]\n"
           "                 [--data <dir>] [--assets <dir>] [--state <dir>]\n"
           "  velira-standin admin [--state <dir>] <command>\n"
           "      status | flags | reset\n"
           "      maintenance on|off | purchases on|off | notice \"<text>\"|off\n"
           "      grant <email> <bookId> | revoke <email> <bookId>\n"
           "  velira-standin hash-code   (reads an access code on stdin, prints its hash)\n";
}

} // namespace velira::standin
