#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velira::standin {

struct ServerOptions
{
    int port = 8443;
    std::filesystem::path certificate;
    std::filesystem::path privateKey;
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::filesystem::path stateDir;
};

struct AdminOptions
{
    std::filesystem::path stateDir;
    std::vector<std::string> command;
};

// Where the admin key and the PDF cache live unless --state says otherwise.
std::filesystem::path defaultStateDir();

// Both throw std::invalid_argument with a readable reason.
ServerOptions parseServerOptions(const std::vector<std::string> &args);
AdminOptions parseAdminOptions(const std::vector<std::string> &args);

std::string usageText();

} // namespace velira::standin
