#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace velira::standin {

class ServiceState;

constexpr const char *kAdminPath = "/_standin/admin";
constexpr const char *kAdminKeyHeader = "X-Standin-Admin-Key";

// Runs one admin command ({"command": ["maintenance", "on"]}) on the state.
// Answers {"ok": bool, "message": text, ...}; `logLine` gets a line for the
// server's log that holds no e-mail address or secret.
struct AdminOutcome
{
    int status = 200;
    nlohmann::ordered_json body;
    std::string logLine;
};
AdminOutcome runAdminCommand(ServiceState &state, const std::filesystem::path &dataDir,
                             const std::vector<std::string> &command);

// POST kAdminPath, only from loopback and only with the admin key.
void addAdminEndpoint(httplib::Server &server, ServiceState &state, std::filesystem::path dataDir,
                      std::string adminKey);

} // namespace velira::standin
