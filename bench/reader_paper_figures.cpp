/*
 * Drives a live page view with the Right key and times each turn until the new page is sharp, on
 * different papers and with one or two pages a row. Two further measurements build their own
 * document: one sets rendering beside recolouring, the other compares peak memory with and without
 * the thumbnail list. The turn timings share one pattern: set the preference, go to page 0, wait
 * until it is sharp, then press keys. Preferences belong to the view being measured, so each
 * function puts a value back before it returns.
 */
#include "reader_paper_figures.h"

#include "bench_figures.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/pages/page_paper.h"
#include "screens/reading/view/page_view.h"
#include "screens/reading/view/reader_preferences.h"
#include "screens/reading/view/thumbnail_panel.h"
#include "test_pdf.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPdfDocument>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>

#include <algorithm>
#include <cstdio>

namespace velira {

namespace {

// Starts the peak over from the memory in use now.
void resetPeak()
{
    // QFile buffers the write, which reaches the kernel when the file closes at the end of this
    // function, before the caller goes on. If the file cannot be opened, the peak so far stays in
    // force.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace

// Needs page 0 shown at the start, since the first key is expected to lead to page 1. A book of 4
// pages gives 3 timings. A turn that never gets sharp is still listed, at about 10,000 ms.
QList<double> turnThroughBook(PageView *pages)
{
    QList<double> turns;
    for (int page = 1; page < pages->pageCount(); ++page) {
        QElapsedTimer turn;
        turn.start();
        QTest::keyClick(pages, Qt::Key_Right);
        (void)waitPrecisely([&] { return pages->isSharp() && pages->currentPage() == page; }, 10000);
        turns.append(turn.nsecsElapsed() / 1e6);
    }
    return turns;
}

void printPaperTurns(PageView *pages)
{
    ReaderPreferences &preferences = ReaderPreferences::of(pages);
    // Kept so that the view gets its own paper back after both passes.
    const Paper before = preferences.paper();
    for (const auto &[paper, name] : { std::pair(Paper::Original, "Original"), std::pair(Paper::Night, "Noite") }) {
        preferences.setPaper(paper);
        pages->goToPage(0);
        (void)waitPrecisely([&] { return pages->isSharp() && pages->currentPage() == 0; }, 10000);
        const QList<double> turns = turnThroughBook(pages);
        std::printf("page turn %s: median %.1f ms, p99 %.1f ms\n", name, median(turns), percentile(turns, 0.99));
    }
    preferences.setPaper(before);
}

void printTwoPageTurns(PageView *pages, const QList<double> &onePage)
{
    ReaderPreferences &preferences = ReaderPreferences::of(pages);
    preferences.setTwoPages(true);
    // Asking for two pages does not ensure them, so the view is asked what it really shows before
    // anything is timed.
    if (!pages->twoPagesShown()) {
        std::printf("page turn two pages: not shown, the view is %d px wide\n", pages->viewport()->width());
        preferences.setTwoPages(false);
        return;
    }
    pages->goToPage(0);
    (void)waitPrecisely([&] { return pages->isSharp() && pages->currentPage() == 0; }, 10000);
    QList<double> turns;
    // Page 0 is expected to stand alone, so the first turn leads to page 1. From then on the view
    // tells where the next row begins: with pages 1 and 2 shown, the next expected page is 3.
    for (int first = 1; first < pages->pageCount(); first = pages->pagesBeingRead().second + 1) {
        QElapsedTimer turn;
        turn.start();
        QTest::keyClick(pages, Qt::Key_Right);
        // A missed turn ends the run, because the next expected page is worked out from the row
        // now shown.
        if (!waitPrecisely([&] { return pages->isSharp() && pages->currentPage() == first; }, 10000))
            break;
        turns.append(turn.nsecsElapsed() / 1e6);
    }
    const double p99 = percentile(turns, 0.99);
    const double oneP99 = percentile(onePage, 0.99);
    // The ratio compares the two p99 values: 13 ms beside 10 ms prints 1.30x. It prints 0.00x when
    // there is no positive one-page figure to divide by.
    std::printf("page turn two pages: median %.1f ms, p99 %.1f ms (%lld turns; one page: median %.1f ms, "
                "p99 %.1f ms; %.2fx, aim <= 1.3x)\n",
                median(turns), p99, qint64(turns.size()), median(onePage), oneP99, oneP99 > 0 ? p99 / oneP99 : 0.0);
    preferences.setTwoPages(false);
}

namespace {

// Notes the first paint of the viewport that shows `page` sharp.
class SharpPaint : public QObject
{
public:
    SharpPaint(PageView *pages)
        : m_pages(pages)
    {
        pages->viewport()->installEventFilter(this);
    }
    // The view must outlive this object, which reaches through it to take the filter off again.
    ~SharpPaint() override { m_pages->viewport()->removeEventFilter(this); }

    // Page indexes start at 0, so no paint counts until the caller has named a page.
    int page = -1;
    // Stays true once set; the caller clears it before each turn.
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The filter sees the event before the viewport handles it, so the time noted is that of
        // the paint beginning, not ending.
        if (event->type() == QEvent::Paint && m_pages->currentPage() == page && m_pages->isSharp())
            painted = true;
        // Returning false passes the event on; true would keep the viewport from painting at all.
        return false;
    }

private:
    PageView *m_pages;
};

} // namespace

void printTurnsAfterReading(PageView *pages)
{
    ReaderPreferences &preferences = ReaderPreferences::of(pages);
    const Paper before = preferences.paper();
    constexpr int turnsMade = 40;
    for (const auto &[paper, name] : { std::pair(Paper::Original, "Original"), std::pair(Paper::Night, "Noite") }) {
        preferences.setPaper(paper);
        pages->goToPage(0);
        (void)waitPrecisely([&] { return pages->isSharp() && pages->currentPage() == 0; }, 10000);
        QList<double> turns;
        // Lives for one paper's pass, so the filter is removed before the next paper is set.
        SharpPaint paints(pages);
        // At most 40 turns a paper; a book of 10 pages gives 9.
        for (int page = 1; page <= turnsMade && page < pages->pageCount(); ++page) {
            // The reader reads the page.
            (void)waitPrecisely([] { return false; }, 300);
            // Both fields are set after the pause and before the key, so a repaint during the
            // pause cannot end the turn early.
            paints.page = page;
            paints.painted = false;
            QElapsedTimer turn;
            turn.start();
            QTest::keyClick(pages, Qt::Key_Right);
            (void)waitPrecisely([&] { return paints.painted; }, 10000);
            turns.append(turn.nsecsElapsed() / 1e6);
        }
        std::printf("page turn after reading %s: median %.1f ms, p99 %.1f ms (aim p99 <= 16 ms)\n", name,
                    median(turns), percentile(turns, 0.99));
    }
    preferences.setPaper(before);
}

void printRecolourCost(const QByteArray &book, int page, int width)
{
    QByteArray copy = book;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const QSizeF points = document.pagePointSize(page);
    const QSize size(width, int(width * points.height() / points.width()));
    QList<double> render, night, sepia;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer clock;
        clock.start();
        QImage image = document.render(page, size);
        render.append(clock.nsecsElapsed() / 1e6);
        // A deep copy, so recolouring the first image cannot touch the pixels the second one
        // starts from. It is made before the clock restarts and is charged to neither recolouring.
        QImage other = image.copy();
        clock.restart();
        image = onPaper(std::move(image), Paper::Night);
        night.append(clock.nsecsElapsed() / 1e6);
        clock.restart();
        other = onPaper(std::move(other), Paper::Sepia);
        sepia.append(clock.nsecsElapsed() / 1e6);
    }
    std::printf("page %d at %dx%d px: render median %.1f ms; recolour Noite median %.1f ms, Sépia median %.1f ms\n",
                page + 1, size.width(), size.height(), median(render), median(night), median(sepia));
}

void printThumbnailFootprint()
{
    const QByteArray bytes = TestPdf::numbered(1000).bytes();
    // In units of 1024 x 1024 bytes; taken off both peaks so the figures show what is used beyond
    // the file itself.
    const double file = bytes.size() / 1048576.0;
    double alone = 0;
    double withThumbnails = 0;
    for (const bool thumbnails : { false, true }) {
        auto book = std::make_shared<OpenBook>();
        book->open(bytes);
        QSplitter window;
        window.resize(1280, 800);
        // The splitter is the parent of both widgets and deletes them at the end of each pass.
        auto *panel = new ThumbnailPanel(&window);
        auto *pages = new PageView(&window);
        window.addWidget(panel);
        window.addWidget(pages);
        window.setSizes({ 200, 1080 });
        // The panel exists in both passes and is merely hidden in the first, so the difference
        // comes from showing and filling it.
        panel->setVisible(thumbnails);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        ReaderPreferences::of(pages).setPaper(Paper::Night);
        pages->model()->setPaper(Paper::Night);
        QCoreApplication::processEvents();
        // Reset once the window stands but before it gets the book, so the peak covers opening the
        // pages and moving through them.
        resetPeak();
        panel->showPagesOf(pages->model());
        pages->model()->setBook(book);
        (void)waitPrecisely([&] { return pages->isSharp(); }, 10000);
        if (thumbnails) {
            // Down the whole list a screenful at a time, each drawn before the next.
            QScrollBar *bar = panel->verticalScrollBar();
            for (int at = 0;; at += bar->pageStep()) {
                // The scroll bar limits the value to its maximum, so a last step past the end
                // still shows the bottom. With a page step of 700 and a maximum of 1500, the steps
                // are 0, 700, 1400 and 2100, the last shown at 1500.
                bar->setValue(at);
                (void)waitPrecisely([&] {
                    // Asked anew at each look, since the rows in view can change while the list
                    // settles.
                    const auto [first, last] = panel->rowsInView();
                    for (int page = first; page <= last; ++page) {
                        const QModelIndex row = panel->model()->index(page, 0);
                        if (row.data(Qt::DecorationRole).value<QImage>().isNull())
                            return false;
                    }
                    return true;
                }, 10000);
                // Tested after the wait, so the last screenful is drawn too before the loop ends.
                if (at >= bar->maximum())
                    break;
            }
        } else {
            // Every 25th page of 1,000 makes 40 stops, from page 0 to page 975.
            for (int page = 0; page < pages->pageCount(); page += 25) {
                pages->goToPage(page);
                (void)waitPrecisely([&] { return pages->isSharp(); }, 10000);
            }
        }
        (thumbnails ? withThumbnails : alone) = peakResidentMb() - file;
        pages->model()->setBook(nullptr);
    }
    std::printf("thumbnails 1000 pages: peak RSS file + %.1f MB (page view alone on the same book: file + %.1f MB)\n",
                withThumbnails, alone);
}

} // namespace velira
