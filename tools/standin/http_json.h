#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace velira::standin {

void sendJson(httplib::Response &res, int status, const nlohmann::ordered_json &body);
// {"message": "..."} with the given status.
void sendMessage(httplib::Response &res, int status, std::string_view message);

// The request body parsed as a JSON object; answers 400 and gives nothing
// when it is not one.
std::optional<nlohmann::ordered_json> jsonObjectBody(const httplib::Request &req, httplib::Response &res);

// The token of an "Authorization: Bearer <token>" header, or "".
std::string bearerToken(const httplib::Request &req);

// "https://<host>:<port>" as the client addressed us (127.0.0.1 or
// localhost), so absolute addresses in answers work for either name.
std::string requestOrigin(const httplib::Request &req, int port);

// A text member of `object`: nothing when missing or null; throws
// std::invalid_argument when present with another kind.
std::optional<std::string> optionalText(const nlohmann::ordered_json &object, const char *key);

std::string trimmed(std::string_view text);

} // namespace velira::standin
