#pragma once

#include "book_place.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

namespace velira {

// An entry of the book's outline (its table of contents as a tree). Its
// place is its page: the place on the page is not read, as that would mean
// reading every page.
struct OutlineEntry
{
    QString title;
    int level = 0; // 0 for the entries at the top
    int parent = -1; // the index of the entry it stands under, -1 at the top
    BookPlace place; // page -1: the entry leads nowhere
};

// How much of an outline is read at most.
struct OutlineLimits
{
    int entries = 20000;
    int depth = 32;
};

// The outline of the PDF in `bytes`, read with qpdf from the bytes alone:
// no page is loaded or drawn, so it costs little even for a book of a
// thousand chapters. Entries come in reading order (each before the ones
// under it), destinations by name resolved. `pageCount` is the engine's
// count of pages: where qpdf counts otherwise (a damaged file) the outline
// would lead to wrong pages, so it is empty. Never throws; a loop in the
// outline ends where it comes back; stops early once `stop` is set. Safe on
// any thread. `betweenSteps` is called between its steps (a worker lets
// short jobs run there).
QList<OutlineEntry> readBookOutline(const QByteArray &bytes, int pageCount, const QByteArray &password = {},
                                    const std::atomic_bool *stop = nullptr, OutlineLimits limits = {},
                                    const std::function<void()> &betweenSteps = {});

} // namespace velira
