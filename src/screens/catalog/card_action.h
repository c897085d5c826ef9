#pragma once

#include "premium_book.h"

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
// Width of the card's cover column.
int coverColumnWidth(bool narrow);

} // namespace velira
