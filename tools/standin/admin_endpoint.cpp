/*
 * Lets an operator inspect and change the running service through one POST route. The handler
 * checks the sender and the key, turns the body into a list of words and passes it to
 * runAdminCommand, which picks the action by the first word and works on the shared ServiceState.
 * The result travels back as an AdminOutcome built by done or refused, so each outcome carries
 * "ok" and "message". A log line is printed only when the outcome has one; refusals and commands
 * that merely read leave it empty.
 */
#include "admin_endpoint.h"

#include "credentials.h"
#include "http_json.h"
#include "sample_data.h"
#include "service_state.h"

#include <iostream>
#include <mutex>
#include <stdexcept>

namespace velira::standin {

using nlohmann::ordered_json;

namespace {

// Entries of `extra` follow "ok" and "message" in the body, and one with either of those names
// would replace it.
AdminOutcome done(std::string message, std::string logLine, ordered_json extra = ordered_json::object())
{
    ordered_json body { { "ok", true }, { "message", std::move(message) } };
    for (auto &[key, value] : extra.items())
        body[key] = value;
    return { 200, std::move(body), std::move(logLine) };
}

AdminOutcome refused(int status, std::string message)
{
    return { status, ordered_json { { "ok", false }, { "message", std::move(message) } }, {} };
}

// Nothing comes back for a wrong word count or another word, while "off" gives an optional that
// holds false. Callers must therefore test whether there is a value before they read it:
// {"maintenance", "off"} holds false, {"maintenance"} holds nothing.
std::optional<bool> onOff(const std::vector<std::string> &command)
{
    if (command.size() != 2)
        return std::nullopt;
    if (command[1] == "on")
        return true;
    if (command[1] == "off")
        return false;
    return std::nullopt;
}

// Expects command[0] to be "grant" or "revoke", as the dispatcher ensures; any word other than
// "grant" would revoke.
AdminOutcome libraryChange(ServiceState &state, const std::vector<std::string> &command)
{
    if (command.size() != 3)
        return refused(400, "usage: " + command[0] + " <email> <bookId>");
    const bool granting = command[0] == "grant";
    const auto change = granting ? state.grant(command[1], command[2]) : state.revoke(command[1], command[2]);
    switch (change) {
    case ServiceState::LibraryChange::UnknownReader:
        return refused(404, "no account with that e-mail address");
    case ServiceState::LibraryChange::UnknownBook:
        return refused(404, "no book with the id " + command[2]);
    // Repeating a grant or a revoke counts as success, but nothing changed, so the log line stays
    // empty.
    case ServiceState::LibraryChange::Unchanged:
        return done(granting ? "the book was already in that library" : "the book was not in that library",
                    {});
    case ServiceState::LibraryChange::Done:
        break;
    }
    // The log line names the book only, since command[1] is the reader's e-mail address.
    return done(granting ? "book " + command[2] + " added to the library"
                         : "book " + command[2] + " removed from the library",
                command[0] + " book " + command[2]);
}

} // namespace

AdminOutcome runAdminCommand(ServiceState &state, const std::filesystem::path &dataDir,
                             const std::vector<std::string> &command)
{
    // An empty list becomes an empty name, matches no command and ends at the "unknown command"
    // answer.
    const std::string name = command.empty() ? std::string() : command[0];
    if (name == "status")
        return done("current configuration and counts", {},
                    ordered_json { { "config", state.config() }, { "flags", state.flagCount() } });
    if (name == "flags")
        return done(std::to_string(state.flagCount()) + " flag(s) recorded", {},
                    ordered_json { { "flags", state.flagCount() } });
    if (name == "maintenance" || name == "purchases") {
        const auto value = onOff(command);
        // The optional itself is tested here, not its content, so "off" does not end up as a usage
        // error.
        if (!value)
            return refused(400, "usage: " + name + " on|off");
        state.overrideConfig(name == "maintenance" ? "maintenance" : "purchases_enabled", *value);
        return done(name + (*value ? " on" : " off"), name + (*value ? " on" : " off"));
    }
    if (name == "notice") {
        // The text has to arrive as a single element: {"notice", "Back", "soon"} has three and
        // gets the usage answer. The exact text "off" is taken as the switch and cannot be shown
        // as a notice.
        if (command.size() != 2 || command[1].empty())
            return refused(400, "usage: notice \"<text>\"|off");
        const bool off = command[1] == "off";
        state.overrideConfig("notice_enabled", !off);
        state.overrideConfig("notice", off ? std::string() : command[1]);
        return done(off ? "notice off" : "notice on", off ? "notice off" : "notice on");
    }
    if (name == "grant" || name == "revoke")
        return libraryChange(state, command);
    if (name == "reset") {
        if (command.size() != 1)
            return refused(400, "usage: reset");
        try {
            // The sample data is loaded before reset is entered, so a load that throws leaves the
            // current state as it was and is answered with 500.
            state.reset(loadSampleData(dataDir));
        } catch (const std::exception &e) {
            return refused(500, std::string("the sample data could not be read again: ") + e.what());
        }
        return done("sample data read again; grants, switches and flags dropped", "reset");
    }
    return refused(400,
                   "unknown command; try status, flags, maintenance, purchases, notice, grant, "
                   "revoke or reset");
}

// The handler keeps a reference to `state`, which must outlive the server's use of it; the
// directory and the key are moved into the handler.
void addAdminEndpoint(httplib::Server &server, ServiceState &state, std::filesystem::path dataDir,
                      std::string adminKey)
{
    server.Post(
        kAdminPath,
        [&state, dataDir = std::move(dataDir), adminKey = std::move(adminKey)](const httplib::Request &req,
                                                                               httplib::Response &res) {
            // A wrong address and a wrong key get the same answer, before the body is looked at.
            if ((req.remote_addr != "127.0.0.1" && req.remote_addr != "::1")
                || !sameSecret(req.get_header_value(kAdminKeyHeader), adminKey))
                return sendJson(res, 403, ordered_json { { "ok", false }, { "message", "forbidden" } });
            const auto body = jsonObjectBody(req, res);
            if (!body)
                return;
            std::vector<std::string> command;
            const auto it = body->find("command");
            if (it == body->end() || !it->is_array())
                return sendJson(
                    res, 400, ordered_json { { "ok", false }, { "message", "\"command\" must be a list" } });
            // All elements are checked before the command runs, so a list with a non-text element
            // changes nothing.
            for (const auto &part : *it) {
                if (!part.is_string())
                    return sendJson(
                        res, 400,
                        ordered_json { { "ok", false }, { "message", "\"command\" must be texts" } });
                command.push_back(part.get<std::string>());
            }
            const AdminOutcome outcome = runAdminCommand(state, dataDir, command);
            if (!outcome.logLine.empty()) {
                // The server handles requests on several threads; one mutex shared by all calls
                // keeps these log lines from mixing with each other.
                static std::mutex logMutex;
                std::lock_guard lock(logMutex);
                std::cout << "admin: " << outcome.logLine << std::endl;
            }
            sendJson(res, outcome.status, outcome.body);
        });
}

} // namespace velira::standin
