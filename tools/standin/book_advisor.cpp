/*
 * Turns a question into at most three book recommendations, or into nothing when it does not call
 * for books. adviseBooks gathers the titled books, works out the genre and whether short books are
 * wanted, narrows and orders the candidates, picks among them and fills the text templates.
 * Keywords are compared with folded text: the question arrives folded, and the categories are
 * folded here. Nothing is random, so the same catalogue, script and question give the same picks.
 */
#include "book_advisor.h"

#include "http_json.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>
#include <utility>

namespace velira::standin {

using nlohmann::ordered_json;

namespace {

constexpr std::size_t kPicks = 3;
constexpr std::size_t kSuggestions = 3; // the application shows no more

// Lives only during one adviseBooks call, since `book` points into the caller's list.
struct Shelved
{
    const Book *book = nullptr;
    std::string title;
    std::string author;
    std::string category; // as the catalogue says it
    std::string folded; // the category, folded
};

std::string textOf(const ordered_json &record, const char *key)
{
    const auto it = record.find(key);
    return it == record.end() ? std::string() : trimmed(jsonText(*it));
}

bool mentionsAny(std::string_view folded, const std::vector<std::string> &keywords)
{
    return std::any_of(keywords.begin(), keywords.end(),
                       [&](const std::string &keyword) { return mentionsWord(folded, keyword); });
}

// The genre's categories are searched for as words in the book's category, so one book can belong
// to several genres.
bool inGenre(const Genre &genre, const Shelved &book)
{
    return mentionsAny(book.folded, genre.categories);
}

// One pass over `text`, so a value is never searched for markers again.
std::string filled(std::string_view text, const std::vector<std::pair<std::string_view, std::string>> &fields)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        // Fields are tried in the order given at the current position. Where none fits, one
        // character is copied, so an unknown marker stays in the text as written.
        const auto field = std::find_if(fields.begin(), fields.end(),
                                        [&](const auto &f) { return text.substr(at).starts_with(f.first); });
        if (field == fields.end()) {
            out += text[at++];
        } else {
            out += field->second;
            at += field->first.size();
        }
    }
    return out;
}

} // namespace

// `claimed` tells that a canned reply already matched. A question with a request keyword gets
// books either way; one that only names a genre gets them only when `claimed` is false.
std::optional<CannedReply> adviseBooks(const BookAdvice &advice, const std::vector<Book> &books,
                                       const std::string &folded, bool claimed)
{
    std::vector<Shelved> shelf;
    for (const auto &book : books) {
        Shelved entry { &book,
                        textOf(book.record, "title"),
                        textOf(book.record, "author"),
                        textOf(book.record, "category"),
                        {} };
        // A book without a title is left out entirely, while a missing author is replaced below.
        if (entry.title.empty())
            continue;
        if (entry.author.empty())
            entry.author = kHouseAuthor;
        entry.folded = foldForMatching(entry.category);
        shelf.push_back(std::move(entry));
    }
    const auto stocked = [&](const Genre &genre) {
        return std::any_of(shelf.begin(), shelf.end(), [&](const Shelved &s) { return inGenre(genre, s); });
    };

    const bool shorter = mentionsAny(folded, advice.shorterKeywords);
    const bool asks = shorter || mentionsAny(folded, advice.keywords);
    const Genre *genre = nullptr;
    for (const auto &candidate : advice.genres) {
        // A genre with no book on the shelf is passed over, so a later genre in the question can
        // still match. If none does, a request for books draws on the whole catalogue.
        if (mentionsAny(folded, candidate.keywords) && stocked(candidate)) {
            genre = &candidate;
            break;
        }
    }
    // A genre word alone leaves "organizar minhas finanças" to its own reply.
    if (shelf.empty() || (!asks && (claimed || !genre)))
        return std::nullopt;

    // These pointers, and the picks taken from them, refer to elements of `shelf`, which must not
    // grow or shrink from here on.
    std::vector<const Shelved *> candidates;
    for (const auto &entry : shelf)
        if (!genre || inGenre(*genre, entry))
            candidates.push_back(&entry);
    if (shorter) {
        // Only a book with pages can be called short.
        std::vector<const Shelved *> measured;
        std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(measured),
                     [](const Shelved *s) { return s->book->pdfPages > 0; });
        // When no candidate has a page count, all of them stay, so the answer still has books to
        // name.
        if (!measured.empty())
            candidates = std::move(measured);
        // The sort is stable, so books of equal length keep their catalogue order.
        std::stable_sort(candidates.begin(), candidates.end(), [](const Shelved *a, const Shelved *b) {
            return a->book->pdfPages < b->book->pdfPages;
        });
    }

    // Authors and, over the whole catalogue, genres differ where they can,
    // so the picks vary without chance.
    const auto genreKey = [&](const Shelved &entry) {
        // A book in several genres counts under the first one in script order; a book in none
        // counts under its folded category.
        for (const auto &g : advice.genres)
            if (inGenre(g, entry))
                return g.name;
        return entry.folded;
    };
    std::vector<const Shelved *> picks;
    std::set<std::string> authors;
    std::set<std::string> genres;
    // The passes loosen the rule: first a new author and a new genre, then a new genre alone, then
    // whatever is left. Take books 1 (author X, genre G), 2 (X, G), 3 (Y, G) and 4 (X, H). The
    // first pass takes 1, the second takes 4 for its genre, and the third fills up with 2, giving
    // 1, 4, 2.
    for (int pass = 0; pass < 3; ++pass) {
        for (const Shelved *entry : candidates) {
            if (picks.size() == kPicks)
                break;
            if (std::find(picks.begin(), picks.end(), entry) != picks.end())
                continue;
            const bool newAuthor = !authors.contains(entry->author);
            // With a requested genre this is true for each candidate, so only the authors are
            // varied and the second pass accepts any remaining book.
            const bool newGenre = genre || !genres.contains(genreKey(*entry));
            if ((pass == 0 && !(newAuthor && newGenre)) || (pass == 1 && !newGenre))
                continue;
            picks.push_back(entry);
            authors.insert(entry->author);
            genres.insert(genreKey(*entry));
        }
    }

    const std::string genreName = genre ? genre->name : std::string();
    const std::string &intro = shorter ? (genre ? advice.shorterGenreIntro : advice.shorterIntro)
                                       : (genre ? advice.genreIntro : advice.intro);
    CannedReply answer;
    answer.reply = filled(intro, { { "{genre}", genreName } });
    for (const Shelved *entry : picks) {
        // The reason falls back from the book's pitch to its category and then to a fixed phrase,
        // so the line never lacks one.
        std::string why = !entry->book->pitch.empty() ? entry->book->pitch
            : !entry->category.empty()                ? entry->category
                                                      : std::string("do catálogo VELIRA");
        if (shorter && entry->book->pdfPages > 0)
            why += " (" + std::to_string(entry->book->pdfPages) + " páginas)";
        answer.reply += '\n'
            + filled(advice.line,
                     { { "{title}", entry->title }, { "{author}", entry->author }, { "{why}", why } });
    }
    answer.reply += '\n' + filled(advice.closing, { { "{genre}", genreName } });

    const std::string &shorterAsk = genre ? genre->shorterSuggestion : advice.shorterSuggestion;
    // Offering shorter books makes sense only if that was not asked already and some candidates
    // were left out of the picks.
    if (!shorter && candidates.size() > picks.size() && !shorterAsk.empty())
        answer.suggestions.push_back(shorterAsk);
    for (const auto &other : advice.genres) {
        if (answer.suggestions.size() == kSuggestions)
            break;
        // Genres that were requested, appear among the picks or have no book are not suggested, so
        // each suggested genre has at least one book on the shelf.
        const bool shown
            = std::any_of(picks.begin(), picks.end(), [&](const Shelved *p) { return inGenre(other, *p); });
        if (&other != genre && !shown && stocked(other))
            answer.suggestions.push_back(other.suggestion);
    }
    return answer;
}

} // namespace velira::standin
