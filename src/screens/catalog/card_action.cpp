/*
 * Decides what a book card offers and whether it takes the narrow look. The functions work from
 * their arguments and fixed constants alone, so the answers can be asked for again whenever a
 * book, a switch or a width changes.
 */
#include "card_action.h"

namespace velira {

QString amazonAddress(const PremiumBook &book)
{
    return book.amazon.isEmpty() ? book.amazonAlt : book.amazon;
}

BookAction cardAction(const PremiumBook &book, bool showcaseMode, bool purchasesEnabled)
{
    // A released book is offered for reading even when it also has shop addresses.
    if (book.available)
        return BookAction::Read;
    const bool selling = showcaseMode && purchasesEnabled;
    const bool here = selling && !book.checkoutUrl.isEmpty();
    const bool amazon = selling && !amazonAddress(book).isEmpty();
    if (here && amazon)
        return BookAction::BuyBoth;
    if (here)
        return BookAction::BuyHere;
    if (amazon)
        return BookAction::BuyAmazon;
    // Neither shop applied above; in a showcase with purchases on, a book without any address
    // falls through to Nothing.
    if (showcaseMode && !purchasesEnabled)
        return BookAction::PausedNote;
    return BookAction::Nothing;
}

bool isNarrowWindow(int windowWidth)
{
    return windowWidth <= narrowWindowWidth;
}

bool isNarrowCard(int cardWidth, int windowWidth)
{
    // Two such cards, the gap between them and the side margins fit the window.
    const GridMetrics metrics;
    const bool sharesRow = 2 * cardWidth + metrics.gap + 2 * metrics.sideMargin <= windowWidth;
    return isNarrowWindow(windowWidth) || (sharesRow && cardWidth <= narrowCardWidth);
}

bool purchaseTypeFollowsNarrow(BookAction action)
{
    return action == BookAction::BuyBoth || action == BookAction::BuyAmazon;
}

int coverColumnWidth(bool narrow)
{
    return narrow ? 104 : 118;
}

} // namespace velira
