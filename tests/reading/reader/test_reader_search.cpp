// The search on books where it went wrong: steps that landed beyond pages
// not searched yet, a common word that held the engine for seconds, and
// text put into the field without keys (dictation, voice control).
#include "dense_pdf.h"
#include "reader_window.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/reader/search_flow.h"

#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QSemaphore>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <functional>

using namespace velira;

namespace {

TestPdf needles(int pageCount, const QList<int> &pages)
{
    TestPdf book = TestPdf::numbered(pageCount);
    for (const int page : pages)
        book.pages[page].append(QStringLiteral("Uma agulha no palheiro."));
    return book;
}

struct SearchParts
{
    BookSearch *search = nullptr;
    QLineEdit *field = nullptr;
    QLabel *count = nullptr;

    explicit SearchParts(PdfReaderScreen *screen)
        : search(screen->body()->search())
        , field(screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField")))
        , count(screen->findChild<QLabel *>(QStringLiteral("readerSearchCount")))
    {
    }
};

// Runs `job` on `worker` after the jobs queued before it and waits for it
// here, without taking in what those jobs send to this thread meanwhile.
void runAfterJobs(WorkerThread &worker, const std::function<void()> &job)
{
    QSemaphore done;
    worker.start([&] {
        job();
        done.release();
    });
    done.acquire();
}

QThread *threadOf(WorkerThread &worker)
{
    QThread *thread = nullptr;
    runAfterJobs(worker, [&] { thread = QThread::currentThread(); });
    return thread;
}

qint64 threadTimeNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// How long one thread holds the engine at a time, in its own time.
class HoldWatch : public EngineLock::Watcher
{
public:
    void watch(QThread *thread)
    {
        m_thread = thread;
        m_longest = 0;
        m_count = 0;
    }
    void taken() override
    {
        if (QThread::currentThread() == m_thread.load())
            m_since = threadTimeNs();
    }
    void released() override
    {
        if (QThread::currentThread() != m_thread.load() || m_since < 0)
            return;
        m_longest = std::max(m_longest.load(), threadTimeNs() - m_since);
        ++m_count;
        m_since = -1;
    }
    qint64 longestNs() const { return m_longest; }
    int count() const { return m_count; }

private:
    std::atomic<QThread *> m_thread = nullptr;
    qint64 m_since = -1; // the watched thread's own
    std::atomic<qint64> m_longest = 0;
    std::atomic<int> m_count = 0;
};

// What a hold may last beyond the limit: the one engine call that ends it,
// a millisecond or two.
constexpr double holdMarginMs = 8;
// In the sanitizers' build an engine call takes several times as long and
// varies widely (their allocator is slower, and the engine allocates all
// the time): the holds are measured and shown there, not held to the limit,
// as that build has no benchmarks either.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool holdsTimed = false;
#else
constexpr bool holdsTimed = true;
#endif

// Outlives every book it watches, whose jobs may end after a failed test.
HoldWatch &holdWatch()
{
    static HoldWatch watch;
    return watch;
}

} // namespace

class TestReaderSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A step from a page the search has not reached waits until every page
    // between the reader and the hit is searched, then lands on the nearest
    // hit in its direction (pages 0-based, a thousand of them). The search
    // is typed and the step asked while the engine is held, so the step
    // always waits for the search.
    void stepWaitsForPagesBetween_data()
    {
        QTest::addColumn<int>("startedAt");
        QTest::addColumn<int>("readingAt");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QList<int>>("hits");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("notice");
        const QString none;
        const QString roundEnd = QStringLiteral("Fim do livro: de volta ao início");
        QTest::newRow("back from the last page") << 999 << 999 << -1 << QList<int> { 1, 998 } << 998 << none;
        QTest::newRow("on, before the search's start")
            << 500 << 200 << 1 << QList<int> { 300, 600 } << 300 << none;
        QTest::newRow("back from the start, a hit between")
            << 500 << 500 << -1 << QList<int> { 300, 400, 600 } << 400 << none;
        QTest::newRow("back, before the search's start")
            << 500 << 200 << -1 << QList<int> { 100, 150, 600 } << 150 << none;
        QTest::newRow("on, on the page read") << 500 << 300 << 1 << QList<int> { 300, 600 } << 300 << none;
        QTest::newRow("on, round the end") << 500 << 800 << 1 << QList<int> { 300, 600 } << 300 << roundEnd;
        QTest::newRow("on from the last page, round the end")
            << 0 << 999 << 1 << QList<int> { 1, 998 } << 1 << roundEnd;
        QTest::newRow("on, round the end to the first page")
            << 500 << 800 << 1 << QList<int> { 0, 600 } << 0 << roundEnd;
        QTest::newRow("on from the last page, round the end to the first page")
            << 0 << 999 << 1 << QList<int> { 0, 998 } << 0 << roundEnd;
        QTest::newRow("back from the first page, round the start to the last page")
            << 500 << 0 << -1 << QList<int> { 300, 999 } << 999
            << QStringLiteral("Início do livro: de volta ao fim");
    }

    void stepWaitsForPagesBetween()
    {
        QFETCH(int, startedAt);
        QFETCH(int, readingAt);
        QFETCH(int, direction);
        QFETCH(QList<int>, hits);
        QFETCH(int, page);
        QFETCH(QString, notice);
        ServedReader reader(needles(1000, hits).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        const SearchParts search(reader.screen);
        QTRY_VERIFY(pages->isIdle());
        pages->goToPage(startedAt);
        {
            const QMutexLocker busy(&reader.screen->body()->download().book()->engine());
            QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
            QTest::keyClicks(search.field, QStringLiteral("agulha"));
            pages->goToPage(readingAt);
            QTest::keyClick(search.field, Qt::Key_Return, direction < 0 ? Qt::ShiftModifier : Qt::NoModifier);
            QVERIFY(search.count->text().startsWith(QStringLiteral("Buscando… página ")));
            QCOMPARE(search.search->current(), -1);
        }
        QTRY_VERIFY(search.search->current() >= 0);
        QCOMPARE(pages->currentPage(), page);
        QCOMPARE(search.search->hits().at(search.search->current()).page, page);
        if (notice.isEmpty())
            QVERIFY2(!search.count->text().contains(u"de volta"), qPrintable(search.count->text()));
        else
            QVERIFY2(search.count->text().startsWith(notice), qPrintable(search.count->text()));
    }

    // "a" on pages set close: the engine is never held long, so the pages
    // can be drawn while it is searched and its hits in view are placed.
    void commonWordLetsEngineGo()
    {
        const TestPdf book = densePdf(4);
        ServedReader reader(book.bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        const SearchParts search(reader.screen);
        const std::shared_ptr<OpenBook> open = reader.screen->body()->download().book();
        QTRY_VERIFY(pages->isSharp());
        QTRY_VERIFY(pages->isIdle());
        QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(search.field, QStringLiteral("a"));
        QTest::keyClick(search.field, Qt::Key_Return);
        int looks = 0;
        while (!search.search->isComplete() || !open->textWorker().isIdle()) {
            QVERIFY2(open->engine().tryLock(100), qPrintable(QStringLiteral("look %1").arg(looks)));
            open->engine().unlock();
            ++looks;
            QCoreApplication::processEvents();
        }
        QVERIFY(looks > 0);
        int total = 0;
        for (int page = 0; page < 4; ++page)
            total += occurrences(book, page, QStringLiteral("a"));
        QCOMPARE(search.count->text(), QStringLiteral("1 de %1").arg(total));
        // The page in view has every hit placed (the last placements may
        // still be on their way back from the worker).
        const auto placedOnFirstPage = [pages] {
            const QList<PageMark> marks = pages->marks(MarkLayer::Search);
            return std::count_if(marks.cbegin(), marks.cend(), [](const PageMark &mark) { return mark.page == 0; });
        };
        QTRY_COMPARE(placedOnFirstPage(), occurrences(book, 0, QStringLiteral("a")));
    }

    // The engine is never held for long at once by work that reads many
    // pages: 16 ms, and a little more for the one engine call that ends a
    // hold (holdMarginMs). Each hold is measured in the holding thread's own time, so that
    // a busy machine that stops the worker while it holds the engine does
    // not count against the work.
    void holdsOfTheEngineAreShort_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("a common word searched") << u"search"_qs;
        QTest::newRow("a page's text for a screen reader") << u"page text"_qs;
    }

    void holdsOfTheEngineAreShort()
    {
        QFETCH(QString, work);
        ServedReader reader(densePdf(4).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        const std::shared_ptr<OpenBook> open = reader.screen->body()->download().book();
        QTRY_VERIFY(pages->isSharp());
        QTRY_VERIFY(pages->isIdle());
        HoldWatch &holds = holdWatch();
        holds.watch(threadOf(open->textWorker()));
        open->engine().setWatcher(&holds);
        if (work == u"search") {
            const SearchParts search(reader.screen);
            QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
            QTest::keyClicks(search.field, QStringLiteral("a"));
            QTest::keyClick(search.field, Qt::Key_Return);
            QTRY_VERIFY(search.search->isComplete() && open->textWorker().isIdle());
            QVERIFY(search.search->hitCount() > 0);
        } else {
            QAccessibleInterface *face = QAccessible::queryAccessibleInterface(pages);
            QVERIFY(face && face->textInterface());
            QAccessibleTextInterface *read = face->textInterface();
            QTRY_VERIFY(read->characterCount() > 3000 && open->textWorker().isIdle());
        }
        QVERIFY(holds.count() > 0);
        const double longestMs = double(holds.longestNs()) / 1e6;
        qInfo("%d holds, the longest %.1f ms", holds.count(), longestMs);
        QVERIFY2(!holdsTimed || longestMs <= 16 + holdMarginMs,
                 qPrintable(QStringLiteral("held %1 ms at once, %2 ms at most")
                                .arg(longestMs, 0, 'f', 1)
                                .arg(16 + holdMarginMs)));
    }

    // What a search that has been replaced found never reaches the one that
    // replaced it. The first word's search ends on the worker before any of
    // its results reach the window; the new word is then searched with the
    // engine held, so the old results arrive first.
    void replacedSearchKeepsOwnResults_data()
    {
        QTest::addColumn<bool>("closedBetween");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("hits");
        QTest::addColumn<QString>("count");
        const QString none = QStringLiteral("Nenhum resultado");
        QTest::newRow("a word the book lacks, typed over") << false << u"zebra"_qs << 0 << none;
        QTest::newRow("a word the book lacks, after closing the search") << true << u"zebra"_qs << 0 << none;
        QTest::newRow("a word on another page, typed over") << false << u"Pagina 5"_qs << 1 << u"1 resultado"_qs;
    }

    void replacedSearchKeepsOwnResults()
    {
        QFETCH(bool, closedBetween);
        QFETCH(QString, word);
        QFETCH(int, hits);
        QFETCH(QString, count);
        ServedReader reader(needles(6, { 1, 3 }).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        const SearchParts search(reader.screen);
        const std::shared_ptr<OpenBook> open = reader.screen->body()->download().book();
        QTRY_VERIFY(pages->isIdle() && open->textWorker().isIdle());
        QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(search.field, QStringLiteral("agulha"));
        runAfterJobs(open->textWorker(), [] {}); // the search has ended there
        QCOMPARE(search.search->pagesSearched(), 0);
        {
            const QMutexLocker busy(&open->engine());
            if (closedBetween) {
                QTest::keyClick(search.field, Qt::Key_Escape);
                QVERIFY(!search.field->isVisible());
                QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
            }
            search.field->selectAll();
            QTest::keyClicks(search.field, word);
            QCOMPARE(search.search->text(), word);
            QCoreApplication::processEvents(); // what the old search sent
            QCOMPARE(search.search->hitCount(), 0);
            // The new search may read pages whose text is kept already; none of the
            // old word's hits counts for it.
        }
        QTRY_VERIFY(search.search->isComplete());
        QCOMPARE(search.search->hitCount(), hits);
        QCOMPARE(search.count->text(), count);
    }

    // One or two letters are found nearly everywhere: they are searched on
    // Enter or after a pause in the typing, three at once.
    void shortTextWaits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("one letter, Enter") << u"a"_qs << true << false;
        QTest::newRow("one letter, pause") << u"a"_qs << false << false;
        QTest::newRow("two letters, Enter") << u"na"_qs << true << false;
        QTest::newRow("two letters, pause") << u"na"_qs << false << false;
        QTest::newRow("three letters") << u"agu"_qs << false << true;
    }

    void shortTextWaits()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(bool, atOnce);
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        const SearchParts search(reader.screen);
        auto *flow = reader.screen->findChild<SearchFlow *>();
        QCOMPARE(flow->pause(), std::chrono::milliseconds(700));
        flow->setPause(std::chrono::milliseconds(enter ? 60000 : 50));
        QTest::keyClick(reader.pages(), Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(search.field, typed);
        QCOMPARE(search.search->text(), atOnce ? typed : QString());
        if (enter)
            QTest::keyClick(search.field, Qt::Key_Return);
        QTRY_COMPARE(search.search->text(), typed);
        QTRY_VERIFY(search.search->isComplete());
        QVERIFY(search.search->hitCount() > 0);
    }

    // Text put into the field through the accessibility interface, as
    // dictation and voice control do, searches as typing does; one letter
    // still waits for the pause.
    void textFromAccessibility_data()
    {
        QTest::addColumn<bool>("insert"); // else: the field's value set
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        QTest::newRow("inserted") << true << u"agulha"_qs << u"2 resultados"_qs;
        QTest::newRow("value set") << false << u"agulha"_qs << u"2 resultados"_qs;
        QTest::newRow("one letter inserted, after the pause") << true << u"u"_qs << QString();
    }

    void textFromAccessibility()
    {
        QFETCH(bool, insert);
        QFETCH(QString, text);
        QFETCH(QString, count);
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        const SearchParts search(reader.screen);
        reader.screen->findChild<SearchFlow *>()->setPause(std::chrono::milliseconds(50));
        QAccessibleInterface *toggle = QAccessible::queryAccessibleInterface(
            reader.screen->findChild<QWidget *>(QStringLiteral("readerSearchToggle")));
        QVERIFY(toggle && toggle->actionInterface());
        toggle->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(search.field);
        QVERIFY(field && field->state().editable);
        if (insert) {
            QVERIFY(field->editableTextInterface());
            field->editableTextInterface()->insertText(0, text);
        } else {
            field->setText(QAccessible::Value, text);
        }
        QCOMPARE(field->text(QAccessible::Value), text);
        if (text.size() < 3)
            QCOMPARE(search.search->text(), QString());
        QTRY_COMPARE(search.search->text(), text);
        QTRY_VERIFY(search.search->isComplete());
        if (!count.isEmpty())
            QCOMPARE(search.count->text(), count);
        else
            QVERIFY(search.search->hitCount() > 0);
    }
};

QTEST_MAIN(TestReaderSearch)
#include "test_reader_search.moc"
