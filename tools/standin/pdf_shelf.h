#pragma once

#include "sample_data.h"

#include <filesystem>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace velira::standin {

// The sample books' PDFs, drawn once and cached on disk. A file is written
// under a temporary name and renamed, so a cached file is always whole.
class PdfShelf
{
public:
    explicit PdfShelf(std::filesystem::path cacheDir);
    ~PdfShelf();

    PdfShelf(const PdfShelf &) = delete;
    PdfShelf &operator=(const PdfShelf &) = delete;

    // The book's PDF file, drawn now when it is not cached yet; concurrent
    // callers for one book wait for the same drawing. Nothing on failure.
    std::optional<std::filesystem::path> ensure(const Book &book);

    // Draws the given books in the background so the first read is quick.
    void warmUp(std::vector<Book> books);

private:
    std::filesystem::path cachePath(const Book &book) const;
    bool draw(const Book &book, const std::filesystem::path &target, std::stop_token stop) const;

    std::filesystem::path m_cacheDir;
    std::mutex m_mutex;
    std::map<std::string, std::shared_future<bool>> m_jobs;
    std::stop_source m_stop;
    std::jthread m_warmUp;
};

} // namespace velira::standin
