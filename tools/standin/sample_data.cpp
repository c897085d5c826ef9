/*
 * Loads the sample JSON files into a SampleData and checks them on the way, throwing an error that
 * names the file at the first fault. loadSampleData() reads the books first, because
 * loadAccounts() checks the accounts' book ids against them. The small readers at the top share
 * the type checks, and the loaders build their structures from them. Keywords are folded by
 * foldForMatching() while loading, so mentionsWord() can later compare plain bytes, provided the
 * question has been folded too. The lookups return pointers into the SampleData they search.
 */
#include "sample_data.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace velira::standin {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

namespace {

// Reads the whole file before parsing. Parse errors are thrown again with the file's name in
// front, since the parser sees just the text.
ordered_json readJsonFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error(file.string() + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return ordered_json::parse(buffer.str());
    } catch (const ordered_json::parse_error &e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

[[noreturn]] void fail(const fs::path &file, const std::string &what)
{
    throw std::runtime_error(file.string() + ": " + what);
}

// The result refers into `root`, so the caller must keep `root` in a variable for as long as it
// uses the array.
const ordered_json &arrayAt(const ordered_json &root, const char *key, const fs::path &file)
{
    if (!root.is_object() || !root.contains(key) || !root.at(key).is_array())
        fail(file, std::string("expected an object with the array \"") + key + "\"");
    return root.at(key);
}

std::string textAt(const ordered_json &object, const char *key, const fs::path &file)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string() || it->get<std::string>().empty())
        fail(file, std::string("every entry needs a non-empty text \"") + key + "\"");
    return it->get<std::string>();
}

// A missing key and a null both count as empty; a value of another type is still an error, so a
// typing slip does not pass as "not given".
std::string optionalTextAt(const ordered_json &object, const char *key, const fs::path &file)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return {};
    if (!it->is_string())
        fail(file, std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

// Missing or null gives an empty list. Empty texts inside the list are kept; foldedList() is the
// variant that drops them.
std::vector<std::string> textList(const ordered_json &object, const char *key, const fs::path &file)
{
    std::vector<std::string> out;
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return out;
    if (!it->is_array())
        fail(file, std::string("\"") + key + "\" must be an array of texts");
    for (const auto &item : *it) {
        if (!item.is_string())
            fail(file, std::string("\"") + key + "\" must be an array of texts");
        out.push_back(item.get<std::string>());
    }
    return out;
}

// Splits each entry in two: keys beginning with '_' steer this program and stay out of the record
// that readers receive, the others are copied in their order. An unknown '_' key is ignored
// without an error.
std::vector<Book> loadBooks(const fs::path &file)
{
    const auto root = readJsonFile(file);
    std::vector<Book> books;
    std::set<std::string> seen;
    for (const auto &entry : arrayAt(root, "books", file)) {
        if (!entry.is_object())
            fail(file, "every book must be an object");
        Book book;
        for (const auto &[key, value] : entry.items()) {
            if (key == "_pdf_pages") {
                // Zero is refused as well: a book without a PDF leaves the key out and keeps the
                // default of 0. A value such as 12.0 is not an integer to the JSON library and
                // fails too.
                if (!value.is_number_integer() || value.get<int>() < 1 || value.get<int>() > 2000)
                    fail(file, "\"_pdf_pages\" must be a whole number from 1 to 2000");
                book.pdfPages = value.get<int>();
            } else if (key == "_pitch") {
                if (!value.is_string() || value.get<std::string>().empty())
                    fail(file, "\"_pitch\" must be a non-empty text");
                book.pitch = value.get<std::string>();
            } else if (!key.starts_with('_')) {
                book.record[key] = value;
            }
        }
        // A null "id" counts as absent and falls back to "item_id".
        const auto idIt
            = entry.contains("id") && !entry.at("id").is_null() ? entry.find("id") : entry.find("item_id");
        // Ids are compared in text form, so the number 42 and the text "42" clash as duplicates. A
        // null "item_id" becomes empty text and is refused below.
        book.id = idIt == entry.end() ? std::string() : jsonText(*idIt);
        if (book.id.empty() || !seen.insert(book.id).second)
            fail(file, "every book needs an \"id\" (or \"item_id\") of its own");
        const auto pdf = entry.find("pdf_available");
        // Just the boolean true counts; the text "true" is treated as no PDF.
        const bool hasPdf = pdf != entry.end() && pdf->is_boolean() && pdf->get<bool>();
        // Checked both ways: a promised PDF needs a page count, and a page count needs the
        // promise. Code that sees pdfPages > 0 can thus rely on the record saying the same.
        if (hasPdf != (book.pdfPages > 0))
            fail(file, "book " + book.id + ": \"pdf_available\": true goes with \"_pdf_pages\"");
        books.push_back(std::move(book));
    }
    return books;
}

ordered_json loadOrders(const fs::path &dir, const std::string &name, const fs::path &accountsFile)
{
    static const std::regex safeName("[a-z0-9][a-z0-9-]{0,63}");
    // The name becomes part of a path, so it is matched as a whole before the path is built. The
    // pattern has no dot or slash, so "../config" is refused and the file stays directly under
    // orders/.
    if (!std::regex_match(name, safeName))
        fail(accountsFile, "\"orders\" names a file under orders/ by letters, digits and '-'");
    const fs::path file = dir / "orders" / (name + ".json");
    const auto root = readJsonFile(file);
    const auto &orders = arrayAt(root, "orders", file);
    for (const auto &order : orders)
        if (!order.is_object())
            fail(file, "every order must be an object");
    // Returns a copy, as `orders` refers into the local `root`.
    return orders;
}

std::vector<Account> loadAccounts(const fs::path &dir, const std::vector<Book> &books)
{
    const fs::path file = dir / "accounts.json";
    const auto root = readJsonFile(file);
    std::vector<Account> accounts;
    std::set<std::string> seen;
    // Compares with the text form of the id, so a book whose id is the number 42 is listed in an
    // account as "42".
    auto knownBook = [&](const std::string &id) {
        return std::any_of(books.begin(), books.end(), [&](const Book &b) { return b.id == id; });
    };
    for (const auto &entry : arrayAt(root, "accounts", file)) {
        if (!entry.is_object())
            fail(file, "every account must be an object");
        Account account;
        account.email = textAt(entry, "email", file);
        account.name = textAt(entry, "name", file);
        account.codeHash = textAt(entry, "access_code_hash", file);
        account.library = textList(entry, "library", file);
        account.awaitingRelease = textList(entry, "awaiting_release", file);
        for (const auto &ids : { account.library, account.awaitingRelease })
            for (const auto &id : ids)
                if (!knownBook(id))
                    fail(file, "an account lists the unknown book " + id);
        if (const auto it = entry.find("orders"); it != entry.end() && !it->is_null()) {
            if (!it->is_string())
                fail(file, "\"orders\" must be the name of a file under orders/");
            account.orders = loadOrders(dir, it->get<std::string>(), file);
        }
        // Compared in lower case because ServiceState keys its shelves that way: two accounts
        // differing just in case would share one shelf.
        if (!seen.insert(lowerAscii(account.email)).second)
            fail(file, "two accounts share an e-mail address");
        accounts.push_back(std::move(account));
    }
    return accounts;
}

// Also reads the fallback, so a reply without keywords is accepted. A keyword that folds to
// nothing stays in the list but matches nothing, as mentionsWord() refuses an empty keyword.
CannedReply readReply(const ordered_json &entry, const fs::path &file)
{
    if (!entry.is_object())
        fail(file, "every reply must be an object");
    CannedReply reply;
    for (const auto &keyword : textList(entry, "keywords", file))
        reply.keywords.push_back(foldForMatching(keyword));
    reply.reply = textAt(entry, "reply", file);
    reply.suggestions = textList(entry, "suggestions", file);
    return reply;
}

// Drops texts that are empty after folding, such as a lone combining accent, so a non-empty result
// means there is something to match.
std::vector<std::string> foldedList(const ordered_json &object, const char *key, const fs::path &file)
{
    std::vector<std::string> out;
    for (const auto &text : textList(object, key, file))
        if (auto folded = foldForMatching(text); !folded.empty())
            out.push_back(std::move(folded));
    return out;
}

// The two "shorter_suggestion" texts may be missing; the other texts must be there and not be
// empty. The list of genres itself may be empty.
BookAdvice readAdvice(const ordered_json &root, const fs::path &file)
{
    const auto it = root.find("recommendations");
    if (it == root.end() || !it->is_object())
        fail(file, "a \"recommendations\" object is needed");
    const ordered_json &entry = *it;
    BookAdvice advice;
    advice.keywords = foldedList(entry, "keywords", file);
    advice.shorterKeywords = foldedList(entry, "shorter_keywords", file);
    advice.intro = textAt(entry, "intro", file);
    advice.genreIntro = textAt(entry, "genre_intro", file);
    advice.shorterIntro = textAt(entry, "shorter_intro", file);
    advice.shorterGenreIntro = textAt(entry, "shorter_genre_intro", file);
    advice.line = textAt(entry, "line", file);
    advice.closing = textAt(entry, "closing", file);
    advice.shorterSuggestion = optionalTextAt(entry, "shorter_suggestion", file);
    for (const auto &item : arrayAt(entry, "genres", file)) {
        if (!item.is_object())
            fail(file, "every genre must be an object");
        Genre genre;
        genre.name = textAt(item, "name", file);
        genre.keywords = foldedList(item, "keywords", file);
        genre.categories = foldedList(item, "categories", file);
        genre.suggestion = textAt(item, "suggestion", file);
        genre.shorterSuggestion = optionalTextAt(item, "shorter_suggestion", file);
        // foldedList() has already dropped the blank entries, so this asks for at least one usable
        // word in each list.
        if (genre.keywords.empty() || genre.categories.empty())
            fail(file, "genre \"" + genre.name + "\" needs \"keywords\" and \"categories\"");
        advice.genres.push_back(std::move(genre));
    }
    return advice;
}

AssistantScript loadAssistant(const fs::path &file)
{
    const auto root = readJsonFile(file);
    AssistantScript script;
    for (const auto &entry : arrayAt(root, "replies", file))
        script.replies.push_back(readReply(entry, file));
    // arrayAt() above has already made sure that the root is an object.
    if (!root.contains("fallback"))
        fail(file, "a \"fallback\" reply is needed");
    script.fallback = readReply(root.at("fallback"), file);
    script.disclosure = textAt(root, "disclosure", file);
    script.advice = readAdvice(root, file);
    return script;
}

} // namespace

// The pointer is good until `books` is changed or destroyed; null when no book has the id.
const Book *SampleData::findBook(std::string_view id) const
{
    const auto it = std::find_if(books.begin(), books.end(), [&](const Book &b) { return b.id == id; });
    return it == books.end() ? nullptr : &*it;
}

// Lowers both sides, so the caller may pass the address as typed. Letters outside ASCII must match
// exactly.
const Account *SampleData::findAccount(std::string_view email) const
{
    const auto wanted = lowerAscii(email);
    const auto it = std::find_if(accounts.begin(), accounts.end(),
                                 [&](const Account &a) { return lowerAscii(a.email) == wanted; });
    return it == accounts.end() ? nullptr : &*it;
}

// An exception from any step leaves the caller with no data at all, never with a half-filled set.
SampleData loadSampleData(const fs::path &dir)
{
    SampleData data;
    data.books = loadBooks(dir / "books.json");
    data.accounts = loadAccounts(dir, data.books);
    data.config = readJsonFile(dir / "config.json");
    if (!data.config.is_object())
        fail(dir / "config.json", "expected an object");
    data.assistant = loadAssistant(dir / "assistant.json");
    return data;
}

// A text comes back without its quotes and a null as empty; arrays and objects come back as
// compact JSON.
std::string jsonText(const ordered_json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return value.dump();
}

// Changes `value` in place and descends through arrays and objects; the keys of objects are left
// alone.
void fillSite(ordered_json &value, std::string_view origin)
{
    static constexpr std::string_view marker = "{site}";
    if (value.is_string()) {
        auto &text = value.get_ref<std::string &>();
        // The search goes on behind the inserted text: with an origin of 8 characters, a marker at
        // 0 makes it resume at 8. Resuming at `at` would never end if the origin itself contained
        // the marker.
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + origin.size()))
            text.replace(at, marker.size(), origin);
    } else if (value.is_structured()) {
        for (auto &child : value)
            fillSite(child, origin);
    }
}

std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    // 'A' is 65 and 65 + 32 = 97 is 'a'. Bytes from 0x80 up pass unchanged, which keeps UTF-8 text
    // whole and does not depend on the locale.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

// Decomposition splits "ç" into "c" and a combining cedilla; the cedilla is a non-spacing mark and
// is dropped, which leaves "c".
std::string foldForMatching(std::string_view text)
{
    const QString decomposed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
                                   .normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c.toLower());
    return out.toStdString();
}

bool mentionsWord(std::string_view text, std::string_view keyword)
{
    if (keyword.empty())
        return false;
    // Moves on past a hit inside a word. In "boa noite oi" the keyword "oi" is found at 5, after
    // 'n', and passed over, then at 10, after a space, and accepted. The end of the word is not
    // checked, so "livro" also matches "livros".
    for (auto at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
        // The start of the text counts as a blank. A byte from 0x80 up belongs to a longer UTF-8
        // character and is taken as part of a word.
        const unsigned char before = at == 0 ? ' ' : static_cast<unsigned char>(text[at - 1]);
        if (!std::isalnum(before) && before < 0x80)
            return true;
    }
    return false;
}

} // namespace velira::standin
