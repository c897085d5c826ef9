#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace velira::standin {

// Author of the publisher's own titles, whose records name none.
inline constexpr const char *kHouseAuthor = "Helena Varela Lima";

struct Book
{
    std::string id; // text form of "id", else "item_id"
    nlohmann::ordered_json record; // the keys the service sends, "{site}" not yet filled in
    int pdfPages = 0; // pages of the generated PDF; 0 when the book has none
    std::string pitch; // "_pitch": why to read it, in a few words, for the assistant
};

struct Account
{
    std::string email;
    std::string name;
    std::string codeHash; // see hashAccessCode()
    std::vector<std::string> library; // released to the reader
    std::vector<std::string> awaitingRelease; // bought, not released yet
    nlohmann::ordered_json orders = nlohmann::ordered_json::array();
};

struct CannedReply
{
    std::vector<std::string> keywords; // lower case, without accents
    std::string reply;
    std::vector<std::string> suggestions;
};

struct Genre
{
    std::string name; // as the replies say it
    std::vector<std::string> keywords; // naming it in a question; folded
    std::vector<std::string> categories; // words beginning a book's category; folded
    std::string suggestion; // a question asking for it
    std::string shorterSuggestion; // asking for shorter books of it; may be empty
};

// Picks from the catalogue. Texts with "{genre}", "{title}", "{author}" and
// "{why}" have them filled in.
struct BookAdvice
{
    std::vector<std::string> keywords; // a question asking for a book; folded
    std::vector<std::string> shorterKeywords; // ... for a short one; folded
    std::vector<Genre> genres; // the first one a question names narrows the picks
    std::string intro;
    std::string genreIntro;
    std::string shorterIntro;
    std::string shorterGenreIntro;
    std::string line;
    std::string closing;
    std::string shorterSuggestion;
};

struct AssistantScript
{
    std::vector<CannedReply> replies;
    CannedReply fallback;
    std::string disclosure;
    BookAdvice advice;
};

struct SampleData
{
    std::vector<Book> books;
    std::vector<Account> accounts;
    nlohmann::ordered_json config = nlohmann::ordered_json::object();
    AssistantScript assistant;

    const Book *findBook(std::string_view id) const;
    // E-mail addresses compare without regard to case.
    const Account *findAccount(std::string_view email) const;
};

// Reads books.json, accounts.json, orders/<name>.json, config.json and
// assistant.json; throws std::runtime_error naming the file and the fault.
SampleData loadSampleData(const std::filesystem::path &dir);

// The text form the service gives a JSON scalar (42 -> "42", true -> "true").
std::string jsonText(const nlohmann::ordered_json &value);

// Replaces "{site}" in every text inside `value` by `origin`.
void fillSite(nlohmann::ordered_json &value, std::string_view origin);

std::string lowerAscii(std::string_view text);

// Lower case without accents, so "Finanças" matches the keyword "financas".
std::string foldForMatching(std::string_view text);

// Whether `keyword` begins a word of `text` (both folded), so "oi" does not
// match "noite".
bool mentionsWord(std::string_view text, std::string_view keyword);

} // namespace velira::standin
