/*
 * Pure decisions without widgets or stored state: each function turns the login state, the book
 * count or a request's progress into a text, an action or a band. The order of the tests matters,
 * since the first match wins.
 */
#include "home_rules.h"

namespace velira {

// mid stops at the end of the list: 20 books give 8, 3 give 3, and none give an empty list.
BookList shelfPreview(const BookList &books)
{
    return books.mid(0, shelfPreviewSize);
}

QString homeStatusLine(bool loggedIn, qsizetype libraryCount)
{
    if (!loggedIn)
        return QStringLiteral(
            "Explore a vitrine livremente. Entre somente quando quiser acessar suas obras.");
    if (libraryCount == 0)
        return QStringLiteral("Sua conta está ativa. As obras liberadas aparecerão na biblioteca.");
    // Only 1 takes the singular: "1 obra disponível", but "2 obras disponíveis".
    return QString::number(libraryCount)
           + (libraryCount == 1 ? QStringLiteral(" obra disponível") : QStringLiteral(" obras disponíveis"))
           + QStringLiteral(" para você ler agora.");
}

LibrarySectionAction librarySectionAction(bool loggedIn, qsizetype libraryCount)
{
    if (!loggedIn)
        return LibrarySectionAction::Login;
    return libraryCount > 0 ? LibrarySectionAction::Open : LibrarySectionAction::None;
}

ShelfBand showcaseBand(const PendingRequest<BookList> &catalog)
{
    if (catalog.isLoading())
        return ShelfBand::Loading;
    if (catalog.isFinished() && !catalog.value().isEmpty())
        return ShelfBand::Books;
    // Reached by a finished but empty catalog and by a request that is neither loading nor
    // finished.
    return ShelfBand::Showcase;
}

ShelfBand libraryBand(const PendingRequest<BookList> &library, bool loggedIn,
                      const BookList &libraryBooks)
{
    // Loading is tested before the login state, so a running request shows the spinner even to a
    // visitor.
    if (library.isLoading())
        return ShelfBand::Loading;
    if (!loggedIn)
        return ShelfBand::Login;
    return libraryBooks.isEmpty() ? ShelfBand::Empty : ShelfBand::Books;
}

} // namespace velira
