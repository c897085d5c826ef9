/*
 * Helpers that turn requests into checked values and JSON into responses. sendMessage() and the
 * 400 from jsonObjectBody() go through sendJson(), so they share its headers. The others read
 * tokens, origins and text members, and trim what they find.
 */
#include "http_json.h"

#include <regex>
#include <stdexcept>

namespace velira::standin {

using nlohmann::ordered_json;

void sendJson(httplib::Response &res, int status, const ordered_json &body)
{
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    // Invalid UTF-8 is written as replacement characters; with the default handler dump() would
    // throw.
    res.set_content(body.dump(-1, ' ', false, ordered_json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void sendMessage(httplib::Response &res, int status, std::string_view message)
{
    sendJson(res, status, ordered_json { { "message", std::string(message) } });
}

std::optional<ordered_json> jsonObjectBody(const httplib::Request &req, httplib::Response &res)
{
    // With exceptions off, a syntax error yields a discarded value. Valid JSON that is an array or
    // a bare value is refused too.
    ordered_json body = ordered_json::parse(req.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        sendMessage(res, 400, "O corpo da requisição precisa ser um objeto JSON.");
        return std::nullopt;
    }
    return body;
}

std::string bearerToken(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view scheme = "Bearer ";
    // The scheme is matched case-sensitively, and the header must hold something after it.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0)
        return {};
    return trimmed(std::string_view(header).substr(scheme.size()));
}

std::string requestOrigin(const httplib::Request &req, int port)
{
    static const std::regex localHost(R"((127\.0\.0\.1|localhost)(:[0-9]{1,5})?)");
    const std::string host = req.get_header_value("Host");
    if (std::regex_match(host, localHost))
        return "https://" + host;
    return "https://127.0.0.1:" + std::to_string(port);
}

std::optional<std::string> optionalText(const ordered_json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        throw std::invalid_argument(key);
    return it->get<std::string>();
}

std::string trimmed(std::string_view text)
{
    constexpr std::string_view space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(space);
    // `last` is inclusive, hence the plus one: "  ab " gives first 2, last 3 and length 2.
    return std::string(text.substr(first, last - first + 1));
}

} // namespace velira::standin
