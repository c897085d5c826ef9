/*
 * Answers GET requests for pages, pictures and drawn covers. Pages are put together from a layout
 * and a page file, pictures pass through resolveInside() before they are read, and covers are
 * painted from the book found in the shared state. Pages and pictures are read from disk for each
 * request that reaches the server, so edits need no restart. A name that leads to nothing gets the
 * same plain 404 on all these routes.
 */
#include "static_routes.h"

#include "cover_painter.h"
#include "service_state.h"

#include <fstream>
#include <map>
#include <sstream>

namespace velira::standin {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file gives an empty string, not nullopt, so callers can tell it from one that could
    // not be opened.
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void notFound(httplib::Response &res)
{
    res.status = 404;
    res.set_content("Página não encontrada.\n", "text/plain; charset=utf-8");
}

const char *pictureType(const fs::path &file)
{
    static const std::map<std::string, const char *> types = {
        { ".jpg", "image/jpeg" },  { ".jpeg", "image/jpeg" }, { ".png", "image/png" },
        { ".webp", "image/webp" }, { ".gif", "image/gif" },   { ".svg", "image/svg+xml" },
    };
    // The extension alone decides. nullptr for an unlisted one makes the assets route answer 404,
    // so other kinds of file in that folder are not served.
    const auto it = types.find(lowerAscii(file.extension().string()));
    return it == types.end() ? nullptr : it->second;
}

// Compares whole path components, not text: with root /srv/assets, the candidate
// /srv/assets2/a.png fails at "assets2", though the strings share a prefix. The root itself does
// not count as inside, since the candidate is then used up too. Both paths must already be
// canonical.
bool isInside(const fs::path &root, const fs::path &candidate)
{
    auto r = root.begin();
    auto c = candidate.begin();
    for (; r != root.end(); ++r, ++c)
        if (c == candidate.end() || *r != *c)
            return false;
    return c != candidate.end();
}

} // namespace

std::optional<fs::path> resolveInside(const fs::path &root, std::string_view relative)
{
    if (relative.empty() || relative.find('\0') != std::string_view::npos
        || relative.find('\\') != std::string_view::npos)
        return std::nullopt;
    // The bound is <= so that a trailing slash is seen: for "a/" the second round starts at 2,
    // equal to the size, and finds an empty segment. A leading slash gives an empty first segment,
    // which matters because joining an absolute path would discard the root. The dot test covers
    // ".", ".." and hidden names at once.
    for (std::size_t start = 0; start <= relative.size();) {
        const auto end = std::min(relative.find('/', start), relative.size());
        const auto segment = relative.substr(start, end - start);
        if (segment.empty() || segment.front() == '.')
            return std::nullopt;
        start = end + 1;
    }
    std::error_code ec;
    // Root and candidate are both resolved through their links before they are compared, so a link
    // inside the root that points elsewhere is refused. canonical() also reports an error for a
    // path that does not exist.
    const fs::path canonicalRoot = fs::canonical(root, ec);
    if (ec)
        return std::nullopt;
    const fs::path candidate = fs::canonical(canonicalRoot / fs::path(std::string(relative)), ec);
    if (ec || !isInside(canonicalRoot, candidate) || !fs::is_regular_file(candidate, ec))
        return std::nullopt;
    return candidate;
}

void addStaticRoutes(httplib::Server &server, const fs::path &siteDir, const fs::path &assetsDir,
                     ServiceState &state, CoverPainter &covers)
{
    // Every page shares one layout (_layout.html, which no route can name);
    // a page file holds its title on the first line, then its content.
    auto page = [siteDir](const std::string &name, httplib::Response &res) {
        const auto layout = readFile(siteDir / "_layout.html");
        const auto file = readFile(siteDir / (name + ".html"));
        if (!layout || !file)
            return notFound(res);
        // For "Sobre\n<p>x" lineEnd is 5, so the title is "Sobre" and the content starts at 6.
        // Without a newline the whole file is the title; the min() below then keeps substr() from
        // starting past the end, which would throw.
        const auto lineEnd = std::min(file->find('\n'), file->size());
        std::string html = *layout;
        // Replaces the first occurrence of the slot only; a layout without the slot is left as it
        // is.
        const auto fill = [&html](std::string_view slot, std::string_view text) {
            if (const auto at = html.find(slot); at != std::string::npos)
                html.replace(at, slot.size(), text);
        };
        fill("{{title}}", std::string_view(*file).substr(0, lineEnd));
        fill("{{content}}", std::string_view(*file).substr(std::min(lineEnd + 1, file->size())));
        res.set_content(html, "text/html; charset=utf-8");
    };
    // `page` is captured by value, along with its copy of siteDir, because the handlers run after
    // this function has returned.
    server.Get("/", [page](const httplib::Request &, httplib::Response &res) { page("index", res); });
    server.Get(R"(/([a-z0-9-]+)\.html)", [page](const httplib::Request &req, httplib::Response &res) {
        page(req.matches[1].str(), res);
    });

    // The pattern lets slashes through so that subfolders work, which leaves the checking of the
    // path to resolveInside().
    server.Get(R"(/assets/(.+))", [assetsDir](const httplib::Request &req, httplib::Response &res) {
        const auto file = resolveInside(assetsDir, req.matches[1].str());
        const char *type = file ? pictureType(*file) : nullptr;
        // Each step yields nothing if the one before did, so `type` is not null wherever a body
        // exists.
        const auto body = type ? readFile(*file) : std::nullopt;
        if (!body)
            return notFound(res);
        res.set_header("Cache-Control", "public, max-age=300");
        res.set_content(*body, type);
    });

    server.Get(R"(/capas/([A-Za-z0-9_-]+)\.png)",
               [&state, &covers](const httplib::Request &req, httplib::Response &res) {
                   // The id is used to look up a book and does not become part of a file path.
                   const auto book = state.book(req.matches[1].str());
                   if (!book)
                       return notFound(res);
                   res.set_header("Cache-Control", "public, max-age=300");
                   res.set_content(covers.png(*book), "image/png");
               });
}

} // namespace velira::standin
