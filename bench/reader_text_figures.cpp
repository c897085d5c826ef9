/*
 * Measures how long a reader waits for text while the book is busy: after a burst of page turns,
 * during a search of the whole book, and before the first spoken sentence during such a search.
 * The waits go through msUntil, which keeps the event loop running so that the work waited for can
 * report back. The parts run in order on one screen and share its search, which is cleared after
 * each part that uses it. Each part prints its median and its slowest value.
 */
#include "reader_text_figures.h"

#include "bench_figures.h"
#include "dense_pdf.h"
#include "recording_speaker.h"
#include "screens/reading/aloud/read_aloud.h"
#include "screens/reading/book/book_download.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/book_search.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/book/page_reading.h"
#include "screens/reading/reader/pdf_reader_screen.h"
#include "screens/reading/reader/reader_body.h"
#include "screens/reading/view/page_view.h"
#include "screens/reading/view/reader_preferences.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace velira {

namespace {

// Runs the event loop until `done`, looking every millisecond; the time it
// took in ms, -1 past a minute.
template<typename Done>
double msUntil(Done done)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(1);
    // Looked at once before the timer starts, so a condition already met returns nearly 0 ms
    // instead of waiting for a tick.
    bool met = done();
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        met = done();
        // The limit is checked in the same tick, so a condition that never comes true ends the
        // loop after a minute and gives -1.
        if (met || clock.elapsed() > 60000)
            loop.quit();
    });
    if (!met) {
        look.start();
        loop.exec();
    }
    return met ? clock.nsecsElapsed() / 1e6 : -1;
}

bool textOffered(BookModel *book, int page)
{
    const PageReading *reading = book->reading();
    // Both halves are needed: the reading may still belong to the page just left, or be on the
    // right page with its text not yet taken.
    return reading->page() == page && reading->isTaken();
}

// 90 right arrows, one every 33 ms as a held key repeats, then until the
// page arrived at has its text.
double afterFastTurns(PageView *pages, BookModel *book)
{
    QEventLoop loop;
    QTimer repeat;
    repeat.setTimerType(Qt::PreciseTimer);
    // 90 keys at 33 ms take about 3 s, none of which is in the result; the clock starts in msUntil
    // after the last key.
    repeat.setInterval(33);
    int turns = 0;
    QObject::connect(&repeat, &QTimer::timeout, &loop, [&] {
        QTest::keyClick(pages, Qt::Key_Right);
        if (++turns == 90)
            loop.quit();
    });
    repeat.start();
    loop.exec();
    repeat.stop();
    // Read after the last key, since this is the page whose text is waited for.
    const int arrived = book->navigator()->currentPage();
    return msUntil([&] { return textOffered(book, arrived); });
}

void startSearch(BookSearch *search, PageView *pages)
{
    search->setText(QStringLiteral("agulha"), pages->currentPage()); // a word the book lacks
}

} // namespace

QByteArray denseBookInSentences(int count)
{
    TestPdf pdf = densePdf(count);
    for (QStringList &lines : pdf.pages) {
        for (QString &line : lines) {
            // Counts on every line having at least one character. A line "casa azul" becomes "Casa
            // azul.", and the changes must come before bytes() writes the document out.
            line[0] = line.at(0).toUpper();
            line += u'.';
        }
    }
    return pdf.bytes();
}

void printPageTextFigures(PdfReaderScreen *screen)
{
    PageView *pages = screen->body()->pages();
    BookModel *book = screen->body()->book();
    BookSearch *search = screen->body()->search();
    pages->setFocus();
    // A screen reader reads the page: its text is offered from now on.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(pages);
    (void)face->text(QAccessible::Name);
    (void)msUntil([&] { return textOffered(book, book->navigator()->currentPage()) && pages->isIdle(); });

    QList<double> turns;
    for (int run = 0; run < 3; ++run) {
        // The runs start at pages 100, 300 and 500, far enough apart that 90 turns do not reach
        // the next start.
        pages->goToPage(100 + 200 * run);
        (void)msUntil([&] { return pages->isSharp() && pages->isIdle(); });
        turns.append(afterFastTurns(pages, book));
    }
    std::printf("page text after fast turns: %.0f ms (median of %lld runs of 90 turns, slowest %.0f ms; aim <= 500)\n",
                median(turns), qint64(turns.size()), *std::max_element(turns.begin(), turns.end()));

    QList<double> duringSearch;
    for (const int page : { 300, 600, 900 }) {
        // The search starts before the jump, so the page's text has to be fetched while the search
        // is at work.
        startSearch(search, pages);
        pages->goToPage(page);
        duringSearch.append(msUntil([&] { return textOffered(book, book->navigator()->currentPage()); }));
        // Says so when the search was already over, because that wait may not have been spent
        // wholly beside a search.
        if (search->isComplete())
            std::printf("(the search ended before page %d had its text)\n", page + 1);
    }
    search->clear();
    std::printf("page text during search: %.0f ms (median of %lld pages, slowest %.0f ms; aim <= 300)\n",
                median(duringSearch), qint64(duringSearch.size()),
                *std::max_element(duringSearch.begin(), duringSearch.end()));

    RecordingSpeaker speaker;
    ReaderPreferences preferences;
    // Declared after the speaker and the preferences it is given, so it is destroyed before them.
    ReadAloud aloud(speaker, preferences);
    aloud.setBook(screen->body()->download().book());
    QList<double> firstSentence;
    for (const int page : { 250, 550, 850 }) {
        // Emptied before each start, or the sentence from the page before would end the wait at
        // once.
        speaker.said.clear();
        startSearch(search, pages);
        aloud.start(page);
        firstSentence.append(msUntil([&] { return !speaker.said.isEmpty(); }));
        aloud.stop();
    }
    search->clear();
    std::printf("first sentence during search: %.0f ms (median of %lld pages, slowest %.0f ms; aim <= 500)\n",
                median(firstSentence), qint64(firstSentence.size()),
                *std::max_element(firstSentence.begin(), firstSentence.end()));
}

} // namespace velira
