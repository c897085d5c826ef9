/*
 * Serves one path where the "action" query parameter selects the operation. POST handles login,
 * which returns a token, and logout; GET handles the reading actions, which take that token as a
 * bearer header. The catalogue also answers without a session, while profile, library, orders and
 * read demand one through requireReader(). A known action sent with the wrong method gets 405, an
 * unknown one 400.
 */
#include "main_endpoint.h"

#include "http_json.h"
#include "pdf_shelf.h"
#include "service_state.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace velira::standin {

using nlohmann::ordered_json;

namespace {

constexpr const char *kPath = "/api/premium-mobile.php";
constexpr const char *kExpired = "Sessão expirada. Entre novamente.";
constexpr std::size_t kLongestField = 512;

// Answers in stages: 400 for a body that is not an object, 422 for fields of the wrong kind or
// empty, 401 for refused details, then 200 with the token.
void login(ServiceState &state, const httplib::Request &req, httplib::Response &res)
{
    const auto body = jsonObjectBody(req, res);
    // jsonObjectBody() has already written the 400, so nothing more may be sent.
    if (!body)
        return;
    std::string email;
    std::string code;
    try {
        // A missing or null field becomes "" and gets the 422 for empty fields below, while a
        // number, say, throws and gets the one in the handler.
        email = trimmed(optionalText(*body, "email").value_or(""));
        code = trimmed(optionalText(*body, "access_code").value_or(""));
    } catch (const std::invalid_argument &) {
        return sendMessage(res, 422, "E-mail e código de acesso precisam ser textos.");
    }
    if (email.empty() || code.empty())
        return sendMessage(res, 422, "Informe o e-mail e o código de acesso.");

    // Overlong values never reach state.login(), yet they get the same 401 as wrong ones. Lengths
    // are counted in bytes.
    const auto token = email.size() <= kLongestField && code.size() <= kLongestField
        ? state.login(email, code)
        : std::nullopt;
    if (!token)
        return sendMessage(res, 401, "E-mail ou código de acesso inválido.");
    // If the new token no longer finds a reader, the profile is empty and the reply falls back to
    // the typed e-mail and a blank name.
    const auto reader = state.readerFor(*token);
    const ordered_json profile = reader ? state.profile(*reader) : ordered_json::object();
    sendJson(res, 200,
             ordered_json { { "token", *token },
                            { "email", profile.value("email", email) },
                            { "name", profile.value("name", "") } });
}

// An empty result means the 401 is already written, so the caller must return at once.
std::optional<std::string> requireReader(ServiceState &state, const httplib::Request &req,
                                         httplib::Response &res)
{
    auto reader = state.readerFor(bearerToken(req));
    if (!reader)
        sendMessage(res, 401, kExpired);
    return reader;
}

void read(ServiceState &state, PdfShelf &pdfs, const httplib::Request &req, httplib::Response &res)
{
    // The session is checked before the format and the book, so a request without one learns
    // nothing about either.
    const auto reader = requireReader(state, req, res);
    if (!reader)
        return;
    if (req.get_param_value("format") != "pdf")
        return sendMessage(res, 400, "Formato de leitura indisponível.");
    const auto decision = state.readAccess(*reader, req.get_param_value("book"));
    // Both refusals return from here. decision.book is used after the switch, which is reached
    // with Allowed.
    switch (decision.access) {
    case ServiceState::ReadAccess::NotInLibrary:
        return sendMessage(res, 403, "Esta obra não está liberada na sua Biblioteca VELIRA.");
    case ServiceState::ReadAccess::NoFile:
        return sendMessage(res, 404, "O arquivo desta obra está em preparação editorial.");
    case ServiceState::ReadAccess::Allowed:
        break;
    }
    const auto file = pdfs.ensure(*decision.book);
    std::ifstream in;
    if (file)
        in.open(*file, std::ios::binary);
    if (!in)
        return sendMessage(res, 500, "Não foi possível preparar o arquivo desta obra.");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Set by hand because this answer bypasses sendJson() and its cache header.
    res.set_header("Cache-Control", "private, no-store");
    res.set_header("Content-Disposition", "inline");
    res.set_content(bytes.str(), "application/pdf");
}

} // namespace

void addMainEndpoint(httplib::Server &server, ServiceState &state, PdfShelf &pdfs, int port)
{
    // The handlers run long after this function returns, so `port` is copied, while `state` and
    // `pdfs` are held by reference and must live as long as the server handles requests.
    server.Get(kPath, [&state, &pdfs, port](const httplib::Request &req, httplib::Response &res) {
        const std::string action = req.get_param_value("action");
        if (action == "catalog") {
            // An empty reader is passed on rather than refused, which is why this branch comes
            // before requireReader().
            std::optional<std::string> reader = state.readerFor(bearerToken(req));
            return sendJson(res, 200, state.catalog(reader, requestOrigin(req, port)));
        }
        if (action == "read")
            return read(state, pdfs, req, res);
        if (action == "login" || action == "logout")
            return sendMessage(res, 405, "Esta ação precisa ser enviada por POST.");
        // Rejected ahead of the session check, so an unknown action gives 400 even without a
        // token.
        if (action != "profile" && action != "library" && action != "orders")
            return sendMessage(res, 400, "Ação desconhecida.");

        // Three actions can get this far; the final return relies on that and handles orders
        // without testing for it.
        const auto reader = requireReader(state, req, res);
        if (!reader)
            return;
        if (action == "profile")
            return sendJson(res, 200, state.profile(*reader));
        if (action == "library")
            return sendJson(res, 200, state.library(*reader, requestOrigin(req, port)));
        return sendJson(res, 200, state.orders(*reader));
    });

    server.Post(kPath, [&state](const httplib::Request &req, httplib::Response &res) {
        const std::string action = req.get_param_value("action");
        if (action == "login")
            return login(state, req, res);
        if (action == "logout") {
            // A token that state.logout() does not accept gets the same 401 as an expired session.
            if (!state.logout(bearerToken(req)))
                return sendMessage(res, 401, kExpired);
            return sendJson(res, 200, ordered_json { { "ok", true } });
        }
        if (action == "profile" || action == "catalog" || action == "library" || action == "orders"
            || action == "read")
            return sendMessage(res, 405, "Esta ação precisa ser enviada por GET.");
        return sendMessage(res, 400, "Ação desconhecida.");
    });
}

} // namespace velira::standin
