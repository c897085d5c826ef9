#pragma once

#include "service/catalog_payload.h"
#include "service/pending_request.h"

#include <QString>

namespace velira {

// What the home page shows, decided from the shell's data alone.

// Books shown on a home shelf at most.
inline constexpr int shelfPreviewSize = 8;

// The first shelfPreviewSize books, in their order.
BookList shelfPreview(const BookList &books);

// The hero's status line for a visitor, or for a reader with
// `libraryCount` books in the library list.
QString homeStatusLine(bool loggedIn, qsizetype libraryCount);

// The action beside "Minha biblioteca".
enum class LibrarySectionAction { None, Open, Login };
LibrarySectionAction librarySectionAction(bool loggedIn, qsizetype libraryCount);

// What stands under a section heading.
enum class ShelfBand {
    Loading,  // a spinner
    Books,    // a row of tiles
    Showcase, // the card that leads to the whole showcase
    Login,    // the visitor's invitation to log in
    Empty,    // the reader's empty shelf
};
ShelfBand showcaseBand(const PendingRequest<BookList> &catalog);
// `libraryBooks` is the list of the last successful library answer.
ShelfBand libraryBand(const PendingRequest<BookList> &library, bool loggedIn,
                      const BookList &libraryBooks);

} // namespace velira
