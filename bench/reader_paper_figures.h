#pragma once

#include <QByteArray>
#include <QList>

namespace velira {

class PageView;

// Figures of the reader's papers and thumbnails, printed beside their
// plain baselines; benchmark helpers, not product code.

// Every page turn from the page shown to the end of the book, each until
// the page is drawn sharp, in ms.
QList<double> turnThroughBook(PageView *pages);

// Every page turn through the book shown in `pages` on "Original" and then
// on "Noite", each until the page is drawn sharp.
void printPaperTurns(PageView *pages);

// Page turns as a reader makes them, on "Original" and "Noite": 300 ms on
// each page, then Right, timed to the first paint of the new page sharp.
void printTurnsAfterReading(PageView *pages);

// Every turn through the book on two pages a row, each until the pair is
// drawn sharp, beside the p99 of `onePage` (turns of one page).
void printTwoPageTurns(PageView *pages, const QList<double> &onePage);

// Rendering page `page` of `book` at `width` device pixels beside
// recolouring the result into "Noite" and "Sépia".
void printRecolourCost(const QByteArray &book, int page, int width);

// The peak resident memory while the thumbnail panel is scrolled through a
// generated 1,000-page book, beside the page view alone on the same book.
void printThumbnailFootprint();

} // namespace velira
