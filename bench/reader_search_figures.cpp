#include "reader_search_figures.h"

#include "bench_figures.h"

#include "screens/reading/book/book_download.h"
#include "screens/reading/book/book_search.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/reader/pdf_reader_screen.h"
#include "screens/reading/reader/reader_body.h"
#include "screens/reading/reader/reader_search_bar.h"
#include "screens/reading/view/page_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMutex>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace velira {

namespace {

// The worst lateness of a 1 ms timer on this thread while `work` runs until
// `done`, in ms.
template<typename Done>
double worstLateness(Done done, int atLeastMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double worst = 0;
    // A plain event loop, as the application runs: QTest::qWaitFor sleeps
    // between its looks, which would be counted as lateness.
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        worst = std::max(worst, (now - last) / 1e6 - 1.0);
        last = now;
        if ((done() && clock.elapsed() >= atLeastMs) || clock.elapsed() > 120000)
            loop.quit();
    });
    tick.start();
    loop.exec();
    return worst;
}

} // namespace

void printSearchLateness(PdfReaderScreen *screen)
{
    PageView *pages = screen->body()->pages();
    BookSearch *search = screen->body()->search();
    pages->goToPage(500);
    QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
    // The bar's own layout and paint are not the search's.
    (void)waitPrecisely([pages] { return pages->isSharp(); }, 10000);
    QCoreApplication::processEvents();
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(field, QStringLiteral("agulha"));
    QTest::keyClick(field, Qt::Key_Return);
    const double busy = worstLateness([search] { return search->isComplete(); }, 0);
    const double took = clock.nsecsElapsed() / 1e6;
    const double idle = worstLateness([] { return true; }, int(took));
    std::printf(
        "search 1000 pages: worst UI lateness %.1f ms (baseline %.1f ms), whole book read in %.0f ms, "
        "%lld hits\n",
        busy, idle, took, qint64(search->hitCount()));
}

namespace {

// Searches the book open in `screen` for `text` through the bar, accents
// told apart or not; its hit count once the whole book is read.
int searchedHits(PdfReaderScreen *screen, const QString &text, bool exactAccents)
{
    BookSearch *search = screen->body()->search();
    ReaderSearchBar *bar = screen->body()->searchBar();
    if (bar->accentsToggle()->isChecked() != exactAccents)
        bar->accentsToggle()->click();
    bar->field()->setText(text);
    QTest::keyClick(bar->field(), Qt::Key_Return);
    (void)worstLateness([search] { return search->isComplete(); }, 0);
    return search->hitCount();
}

} // namespace

void printFoldedSearch(PdfReaderScreen *screen)
{
    const int exact = searchedHits(screen, QStringLiteral("coração"), true);
    const int folded = searchedHits(screen, QStringLiteral("coracao"), false);
    const int typedExactly = searchedHits(screen, QStringLiteral("coracao"), true);
    std::printf(
        "search exact: %d hits (\"coração\", accents told apart), search folded: %d hits (\"coracao\"); "
        "\"coracao\" with accents told apart: %d hits\n",
        exact, folded, typedExactly);
    screen->body()->searchBar()->accentsToggle()->click(); // back as the run began
}

// From a thread of its own, takes and lets go of `engine` every
// millisecond and keeps the longest wait for it: how long others held it.
namespace {

class EngineProbe
{
public:
    explicit EngineProbe(EngineLock &engine)
        : m_thread([this, &engine] {
            QElapsedTimer clock;
            while (!m_stop) {
                clock.start();
                engine.lock();
                m_longest = std::max<qint64>(m_longest, clock.nsecsElapsed());
                engine.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        })
    {
    }
    ~EngineProbe() { stop(); }
    double stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_longest / 1e6;
    }

private:
    std::atomic_bool m_stop = false;
    std::atomic<qint64> m_longest = 0;
    std::thread m_thread;
};

} // namespace

void printCommonWordSearch(PdfReaderScreen *screen)
{
    PageView *pages = screen->body()->pages();
    BookSearch *search = screen->body()->search();
    const std::shared_ptr<OpenBook> book = screen->body()->download().book();
    (void)waitPrecisely([pages] { return pages->isSharp() && pages->isIdle(); }, 20000);
    QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
    auto *field = screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
    QTest::keyClicks(field, QStringLiteral("a"));
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    EngineProbe probe(book->engine());
    QTest::keyClick(field, Qt::Key_Return);
    const double busy = worstLateness([&] { return search->isComplete() && book->textWorker().isIdle(); }, 0);
    const double took = clock.nsecsElapsed() / 1e9;
    const double held = probe.stop();
    const double idle = worstLateness([] { return true; }, int(took * 1000));
    std::printf(
        "search common word: %d hits in %.1f s, longest engine hold %.0f ms, worst UI lateness %.0f ms "
        "(baseline %.0f ms)\n",
        search->hitCount(), took, held, busy, idle);
}


} // namespace velira
