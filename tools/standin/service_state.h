#pragma once

#include "sample_data.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velira::standin {

// Everything the stand-in answers from: the sample data plus what changed
// while it runs (sessions, grants, switches of the configuration, flags).
// Handlers run on the server's worker threads, so every member locks.
class ServiceState
{
public:
    explicit ServiceState(SampleData data);

    // A fresh token, or nothing when the e-mail or the code is wrong.
    std::optional<std::string> login(std::string_view email, std::string_view accessCode);
    // The reader's key (the lower-cased e-mail) of a live session.
    std::optional<std::string> readerFor(std::string_view token) const;
    bool logout(std::string_view token);

    nlohmann::ordered_json profile(const std::string &reader) const;
    nlohmann::ordered_json catalog(const std::optional<std::string> &reader, std::string_view origin) const;
    nlohmann::ordered_json library(const std::string &reader, std::string_view origin) const;
    nlohmann::ordered_json orders(const std::string &reader) const;

    enum class ReadAccess { Allowed, NotInLibrary, NoFile };
    struct ReadDecision
    {
        ReadAccess access = ReadAccess::NotInLibrary;
        std::optional<Book> book;
    };
    ReadDecision readAccess(const std::string &reader, std::string_view bookId) const;

    std::optional<Book> book(std::string_view id) const;
    // Every book of the catalogue, in its order.
    std::vector<Book> books() const;
    // Books with a PDF that some reader may open now.
    std::vector<Book> readableBooks() const;
    AssistantScript assistantScript() const;

    void recordFlag(nlohmann::ordered_json flag);
    std::size_t flagCount() const;

    nlohmann::ordered_json config() const;
    void overrideConfig(const std::string &key, nlohmann::ordered_json value);

    enum class LibraryChange { Done, Unchanged, UnknownReader, UnknownBook };
    LibraryChange grant(std::string_view email, std::string_view bookId);
    LibraryChange revoke(std::string_view email, std::string_view bookId);

    // Back to `data`: grants, switches and flags are dropped; sessions stay.
    void reset(SampleData data);

private:
    struct Shelf
    {
        std::vector<std::string> released;
        std::vector<std::string> awaiting;
    };
    bool owns(const std::string &reader, const std::string &bookId) const;
    // Applies `change` to the reader's shelf for the book; the caller holds
    // the lock. Unknown readers and books are reported, not created.
    template<typename Change>
    LibraryChange changeShelf(std::string_view email, std::string_view bookId, Change &&change);
    nlohmann::ordered_json publicRecord(const Book &book, bool released, std::string_view origin) const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const SampleData> m_data;
    std::map<std::string, Shelf> m_shelves; // by reader key
    nlohmann::ordered_json m_configOverrides = nlohmann::ordered_json::object();
    std::unordered_map<std::string, std::string> m_sessions; // token -> reader key
    std::deque<nlohmann::ordered_json> m_recentFlags;
    std::size_t m_flagCount = 0;
};

} // namespace velira::standin
