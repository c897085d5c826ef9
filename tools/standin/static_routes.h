#pragma once

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace velira::standin {

class CoverPainter;
class ServiceState;

// The site's HTML pages, the repository's pictures under "/assets/" and the
// drawn covers under "/capas/<id>.png".
void addStaticRoutes(httplib::Server &server, const std::filesystem::path &siteDir,
                     const std::filesystem::path &assetsDir, ServiceState &state, CoverPainter &covers);

// `relative` resolved inside `root`, or nothing when it names no regular file
// there: "..", hidden names, backslashes and links leading out are refused.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path &root,
                                                   std::string_view relative);

} // namespace velira::standin
