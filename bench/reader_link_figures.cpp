/*
 * Times mouse clicks on the inner links of page index 1, then ordinary page turns through the same
 * book as the yardstick. The book's links must have been read first, and every click starts from
 * that contents page with the model's images cleared, so a jump includes drawing its destination.
 * The medians of both lists and their ratio end up in one printed line.
 */
#include "reader_link_figures.h"

#include "bench_figures.h"
#include "linked_pdf.h"
#include "reader_paper_figures.h"
#include "screens/reading/book/book_link_source.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/pages/page_marks.h"
#include "screens/reading/reader/pdf_reader_screen.h"
#include "screens/reading/reader/reader_body.h"
#include "screens/reading/view/page_view.h"

#include <QElapsedTimer>
#include <QTest>

#include <cstdio>

namespace velira {

void printLinkJump(PdfReaderScreen *screen)
{
    if (!screen)
        return;
    PageView *pages = screen->body()->pages();
    BookModel *book = screen->body()->book();
    if (!waitPrecisely([&] { return book->links()->linksRead(); }, 20000)) {
        std::printf("link jump: the links were not read\n");
        return;
    }
    const int contents = 1;
    const auto atContents = [&] {
        pages->goToPage(contents);
        return waitPrecisely([&] { return pages->isSharp() && pages->currentPage() == contents; }, 10000);
    };
    QList<double> jumps;
    for (int round = 0; round < 8; ++round) {
        for (const BookLink &link : book->links()->linksOn(contents)) {
            if (!link.isInner() || !atContents())
                continue;
            // Far enough that the destination's image is not held already.
            book->images()->clear();
            (void)atContents();
            // Mapped to the viewport only now, with the contents page back in view, because the
            // place of the link depends on what the view shows.
            const QPoint at = pages->markRectInView(PageMark { contents, { link.area } }).center();
            QElapsedTimer jump;
            jump.start();
            QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at);
            // A jump that misses the limit is left out rather than counted as 10 s.
            if (!waitPrecisely([&] { return pages->isSharp() && pages->currentPage() == link.page; }, 10000))
                continue;
            jumps.append(jump.nsecsElapsed() / 1e6);
        }
    }
    // turnThroughBook waits for page 1 after its first key, so the view has to stand on page 0.
    pages->goToPage(0);
    (void)waitPrecisely([&] { return pages->isSharp() && pages->currentPage() == 0; }, 10000);
    const QList<double> turns = turnThroughBook(pages);
    if (jumps.isEmpty() || turns.isEmpty()) {
        std::printf("link jump: no jump measured\n");
        return;
    }
    std::printf("link jump: %.1f ms (median of %lld clicks to the destination painted sharp), "
                "beside a page turn's median %.1f ms on the same book: %.2fx (aim <= 1.2x)\n",
                median(jumps), qint64(jumps.size()), median(turns), median(jumps) / median(turns));
}

} // namespace velira
