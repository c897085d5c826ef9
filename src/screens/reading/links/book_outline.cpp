#include "book_outline.h"

#include "book_destinations.h"

#include <algorithm>
#include <exception>
#include <set>

namespace velira {

namespace {

// Destinations kept apart from the outline (beside their pages, as most
// writers keep them) are read this many at a time, each batch with a qpdf
// of its own: qpdf keeps every object it has read until it goes, and the
// objects beside a thousand pages are most of the book.
constexpr int batch = 128;

struct OutlineWalk
{
    BookDestinations &book;
    const OutlineLimits &limits;
    const std::atomic_bool *stop;
    QList<OutlineEntry> entries;
    std::set<QPDFObjGen> seen;
    // Entries whose destination is an object of its own, to read later.
    std::vector<std::pair<QPDFObjGen, int>> later;

    bool stopped() const { return stop && stop->load(std::memory_order_relaxed); }

    void place(OutlineEntry &entry, int index, QPDFObjectHandle item)
    {
        QPDFObjectHandle dest = item.getKey("/Dest");
        if (!item.hasKey("/Dest")) {
            QPDFObjectHandle action = item.getKey("/A");
            if (!action.isDictionary() || !action.getKey("/S").isNameAndEquals("/GoTo"))
                return;
            dest = action.getKey("/D");
        }
        // Names are looked up now; an object of its own is read later.
        for (int depth = 0; depth < 4 && !dest.isIndirect() && (dest.isName() || dest.isString()); ++depth)
            dest = book.named(dest);
        if (dest.isIndirect()) {
            later.emplace_back(dest.getObjGen(), index);
            return;
        }
        if (const std::optional<BookPlace> found = book.placeOf(dest))
            entry.place = *found;
    }

    // The first child of `first`'s parent and its siblings, then theirs.
    void walk(QPDFObjectHandle first, int parent, int level)
    {
        for (QPDFObjectHandle item = first; item.isDictionary(); item = item.getKey("/Next")) {
            if (entries.size() >= limits.entries || stopped())
                return;
            if (item.isIndirect() && !seen.insert(item.getObjGen()).second)
                return; // a loop
            OutlineEntry entry;
            entry.level = level;
            entry.parent = parent;
            if (QPDFObjectHandle title = item.getKey("/Title"); title.isString())
                entry.title = QString::fromStdString(title.getUTF8Value()).simplified();
            const int index = int(entries.size());
            try {
                place(entry, index, item);
            } catch (const std::exception &) {
            }
            entries.append(entry);
            if (level + 1 < limits.depth)
                walk(item.getKey("/First"), index, level + 1);
        }
    }
};

} // namespace

QList<OutlineEntry> readBookOutline(const QByteArray &bytes, int pageCount, const QByteArray &password,
                                    const std::atomic_bool *stop, OutlineLimits limits,
                                    const std::function<void()> &betweenSteps)
{
    try {
        QPDF pdf;
        openWithQpdf(pdf, bytes, password);
        QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
        if (!outlines.isDictionary())
            return {};
        BookDestinations book(pdf);
        if (book.pageCount() != pageCount)
            return {};
        OutlineWalk walk { book, limits, stop, {}, {}, {} };
        try {
            walk.walk(outlines.getKey("/First"), -1, 0);
        } catch (const std::exception &) {
            // What was read before the damage stands.
        }
        QList<OutlineEntry> entries = std::move(walk.entries);
        std::vector<std::pair<QPDFObjGen, int>> later = std::move(walk.later);
        // In the file's order, so a batch reads few parts of the book.
        std::sort(later.begin(), later.end());
        for (size_t first = 0; first < later.size(); first += batch) {
            if (betweenSteps)
                betweenSteps();
            if (stop && stop->load(std::memory_order_relaxed))
                break;
            try {
                QPDF part;
                openWithQpdf(part, bytes, password);
                BookDestinations pages(part);
                for (size_t i = first; i < std::min(later.size(), first + batch); ++i) {
                    try {
                        if (const auto found = pages.placeOf(part.getObjectByObjGen(later[i].first)))
                            entries[later[i].second].place = *found;
                    } catch (const std::exception &) {
                    }
                }
            } catch (const std::exception &) {
            }
        }
        return entries;
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace velira
