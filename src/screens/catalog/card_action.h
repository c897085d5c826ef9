#pragma once

#include "service/premium_book.h"
#include "ui/grid_geometry.h"

namespace velira {

// What a book card offers under its price; the first that applies wins.
enum class BookAction {
    Read,        // released: "Ler agora"
    BuyBoth,     // "Comprar VELIRA" beside "Comprar na Amazon"
    BuyHere,     // "Comprar VELIRA" alone
    BuyAmazon,   // "Comprar na Amazon" alone
    PausedNote,  // showcase with purchases switched off: the note only
    Nothing,
};

// The card's Amazon address: `amazon`, or `amazonAlt` when that is empty.
QString amazonAddress(const PremiumBook &book);

BookAction cardAction(const PremiumBook &book, bool showcaseMode, bool purchasesEnabled);

// A window this wide or narrower shows the narrow card.
inline constexpr int narrowWindowWidth = 430;
bool isNarrowWindow(int windowWidth);
// The card that such a window gives, one column between the side margins.
inline constexpr int narrowCardWidth = narrowWindowWidth - 2 * GridMetrics{}.sideMargin;
// The narrow look: on a narrow window, and on a card that shares its row
// and is no wider than the one a narrow window gives (two columns of a
// middling window), so that the purchase labels keep room enough to be
// read. A card alone in its row follows the window: the scroll bar of a
// long list must not tip a window just past the edge into the narrow look.
bool isNarrowCard(int cardWidth, int windowWidth);
// Whether a purchase area's type steps down a size on the narrow card: the
// two buttons side by side and "Comprar na Amazon" alone, not a lone
// "Comprar VELIRA".
bool purchaseTypeFollowsNarrow(BookAction action);
// The smallest type of a purchase label, in pixels. Where the two buttons
// side by side would go below it, they stand one above the other.
inline constexpr int readablePurchaseType = 12;
// Width of the card's cover column.
int coverColumnWidth(bool narrow);

} // namespace velira
