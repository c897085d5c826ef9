/*
 * Holds what changes while the service runs: sessions, each reader's shelf, configuration
 * overrides and recent flags, laid over sample data that is replaced whole and not edited. login()
 * issues a token, readerFor() turns it into the lower-case address, and the methods taking a
 * `reader` expect that form. Public methods take m_mutex themselves and return copies, so results
 * outlive a reset(). The mutex is not taken by publicRecord(), owns() and changeShelf(), which run
 * inside callers that already hold it.
 */
#include "service_state.h"

#include "credentials.h"

#include <algorithm>

namespace velira::standin {

using nlohmann::ordered_json;

namespace {

constexpr std::size_t kKeptFlags = 200;

bool contains(const std::vector<std::string> &ids, const std::string &id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

ServiceState::ServiceState(SampleData data)
{
    reset(std::move(data));
}

// Prepares the new state before taking the lock, so other calls wait just for the swap. Sessions
// are kept: a token goes on working if the new data still has its account, which readerFor()
// checks.
void ServiceState::reset(SampleData data)
{
    auto shared = std::make_shared<const SampleData>(std::move(data));
    std::map<std::string, Shelf> shelves;
    // Shelves start as copies of the account's lists, so grants and revocations leave the sample
    // data untouched and a reset undoes them.
    for (const auto &account : shared->accounts)
        shelves[lowerAscii(account.email)] = Shelf { account.library, account.awaitingRelease };

    std::lock_guard lock(m_mutex);
    m_data = std::move(shared);
    m_shelves = std::move(shelves);
    m_configOverrides = ordered_json::object();
    m_recentFlags.clear();
    m_flagCount = 0;
}

std::optional<std::string> ServiceState::login(std::string_view email, std::string_view accessCode)
{
    std::string hash;
    std::string reader;
    {
        // Copies the hash and the address out, because reset() may replace the data, and the
        // account with it, while the lock is released.
        std::lock_guard lock(m_mutex);
        const Account *account = m_data->findAccount(email);
        if (!account)
            return std::nullopt;
        hash = account->codeHash;
        reader = lowerAscii(account->email);
    }
    // The slow key derivation runs outside the lock.
    if (!verifyAccessCode(accessCode, hash))
        return std::nullopt;
    // Each login adds a session of its own; earlier tokens of the same reader stay valid.
    std::string token = randomHex(32);
    std::lock_guard lock(m_mutex);
    m_sessions[token] = reader;
    return token;
}

std::optional<std::string> ServiceState::readerFor(std::string_view token) const
{
    if (token.empty())
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    // Look the token up by comparing each one in constant time: there are few.
    for (const auto &[known, reader] : m_sessions)
        if (sameSecret(known, token))
            return m_data->findAccount(reader) ? std::optional(reader) : std::nullopt;
    return std::nullopt;
}

// Returns right after erasing, since the iterator is no longer usable then. False means that the
// token was not known.
bool ServiceState::logout(std::string_view token)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_sessions.begin(); it != m_sessions.end(); ++it) {
        if (sameSecret(it->first, token)) {
            m_sessions.erase(it);
            return true;
        }
    }
    return false;
}

// Names the two fields one by one, so the access code hash never reaches the reply. An unknown
// reader gives an empty object.
ordered_json ServiceState::profile(const std::string &reader) const
{
    std::lock_guard lock(m_mutex);
    const Account *account = m_data->findAccount(reader);
    if (!account)
        return ordered_json::object();
    return ordered_json { { "email", account->email }, { "name", account->name } };
}

ordered_json ServiceState::publicRecord(const Book &book, bool released, std::string_view origin) const
{
    // Works on a copy, so the shared record keeps its "{site}" markers for the next call, which
    // may bring another origin. "available" replaces any value the record had.
    ordered_json record = book.record;
    record["available"] = released;
    fillSite(record, origin);
    return record;
}

// Expects the lower-case address and m_mutex held. Books awaiting release do not count as owned.
bool ServiceState::owns(const std::string &reader, const std::string &bookId) const
{
    const auto it = m_shelves.find(reader);
    return it != m_shelves.end() && contains(it->second.released, bookId);
}

ordered_json ServiceState::catalog(const std::optional<std::string> &reader, std::string_view origin) const
{
    std::lock_guard lock(m_mutex);
    ordered_json books = ordered_json::array();
    // Without a reader, each book is marked as not available.
    for (const auto &book : m_data->books)
        books.push_back(publicRecord(book, reader && owns(*reader, book.id), origin));
    ordered_json config = m_data->config;
    for (const auto &[key, value] : m_configOverrides.items())
        config[key] = value;
    // Filled in after the merge, so markers inside override values are replaced too.
    fillSite(config, origin);
    return ordered_json { { "books", std::move(books) }, { "config", std::move(config) } };
}

ordered_json ServiceState::library(const std::string &reader, std::string_view origin) const
{
    std::lock_guard lock(m_mutex);
    ordered_json books = ordered_json::array();
    if (const auto it = m_shelves.find(reader); it != m_shelves.end()) {
        for (const auto &id : it->second.released)
            if (const Book *book = m_data->findBook(id))
                books.push_back(publicRecord(*book, true, origin));
        // A book on both lists is shown once, as released.
        for (const auto &id : it->second.awaiting)
            if (const Book *book = m_data->findBook(id); book && !contains(it->second.released, id))
                books.push_back(publicRecord(*book, false, origin));
    }
    return ordered_json { { "books", std::move(books) } };
}

ordered_json ServiceState::orders(const std::string &reader) const
{
    std::lock_guard lock(m_mutex);
    const Account *account = m_data->findAccount(reader);
    return ordered_json { { "orders", account ? account->orders : ordered_json::array() } };
}

// An unknown book and one that the reader lacks get the same answer. NoFile is reported just to an
// owner, and Allowed carries a copy of the book that can be used after the lock is gone.
ServiceState::ReadDecision ServiceState::readAccess(const std::string &reader, std::string_view bookId) const
{
    std::lock_guard lock(m_mutex);
    const Book *book = m_data->findBook(bookId);
    if (!book || !owns(reader, book->id))
        return { ReadAccess::NotInLibrary, std::nullopt };
    if (book->pdfPages <= 0)
        return { ReadAccess::NoFile, std::nullopt };
    return { ReadAccess::Allowed, *book };
}

std::optional<Book> ServiceState::book(std::string_view id) const
{
    std::lock_guard lock(m_mutex);
    const Book *book = m_data->findBook(id);
    return book ? std::optional(*book) : std::nullopt;
}

std::vector<Book> ServiceState::books() const
{
    std::lock_guard lock(m_mutex);
    return m_data->books;
}

// Books with a PDF that are on at least one released shelf now, so grants and revocations since
// the last reset count.
std::vector<Book> ServiceState::readableBooks() const
{
    std::lock_guard lock(m_mutex);
    std::vector<Book> out;
    for (const auto &book : m_data->books) {
        const bool someoneOwns = std::any_of(m_shelves.begin(), m_shelves.end(), [&](const auto &entry) {
            return contains(entry.second.released, book.id);
        });
        if (book.pdfPages > 0 && someoneOwns)
            out.push_back(book);
    }
    return out;
}

AssistantScript ServiceState::assistantScript() const
{
    std::lock_guard lock(m_mutex);
    return m_data->assistant;
}

void ServiceState::recordFlag(ordered_json flag)
{
    std::lock_guard lock(m_mutex);
    // Goes on counting after old flags are dropped: after 201 flags the count is 201, and the list
    // holds the latest 200.
    ++m_flagCount;
    m_recentFlags.push_back(std::move(flag));
    if (m_recentFlags.size() > kKeptFlags)
        m_recentFlags.pop_front();
}

std::size_t ServiceState::flagCount() const
{
    std::lock_guard lock(m_mutex);
    return m_flagCount;
}

// The same merge as in catalog(), but "{site}" markers stay as they are.
ordered_json ServiceState::config() const
{
    std::lock_guard lock(m_mutex);
    ordered_json config = m_data->config;
    for (const auto &[key, value] : m_configOverrides.items())
        config[key] = value;
    return config;
}

// Replaces the key's whole value until the next reset(). A null is stored as a null and does not
// bring the original value back.
void ServiceState::overrideConfig(const std::string &key, ordered_json value)
{
    std::lock_guard lock(m_mutex);
    m_configOverrides[key] = std::move(value);
}

// Shared by grant() and revoke(), which must hold m_mutex. The reader is looked up before the
// book, so when both are unknown the answer is UnknownReader. `change` edits the shelf and returns
// whether it altered anything.
template<typename Change>
ServiceState::LibraryChange ServiceState::changeShelf(std::string_view email, std::string_view bookId,
                                                      Change &&change)
{
    const Account *account = m_data->findAccount(email);
    if (!account)
        return LibraryChange::UnknownReader;
    const Book *book = m_data->findBook(bookId);
    if (!book)
        return LibraryChange::UnknownBook;
    return change(m_shelves[lowerAscii(account->email)], book->id) ? LibraryChange::Done
                                                                    : LibraryChange::Unchanged;
}

ServiceState::LibraryChange ServiceState::grant(std::string_view email, std::string_view bookId)
{
    std::lock_guard lock(m_mutex);
    return changeShelf(email, bookId, [](Shelf &shelf, const std::string &id) {
        if (contains(shelf.released, id))
            return false;
        // Newest first, as a freshly released book would show up.
        shelf.released.insert(shelf.released.begin(), id);
        // Keeps the book on one list. It need not have been awaiting release: a grant also works
        // for a book the reader never had.
        std::erase(shelf.awaiting, id);
        return true;
    });
}

ServiceState::LibraryChange ServiceState::revoke(std::string_view email, std::string_view bookId)
{
    std::lock_guard lock(m_mutex);
    return changeShelf(email, bookId, [](Shelf &shelf, const std::string &id) {
        // The sum makes both erasures run; with || the second would be skipped once the first had
        // removed something.
        return std::erase(shelf.released, id) + std::erase(shelf.awaiting, id) > 0;
    });
}

} // namespace velira::standin
