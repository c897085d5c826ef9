// The model of the open book, without a window: images and text are served
// in the order they are wanted, text for a page left before its reading
// started is never read, a search lets the page being read's text in
// between its own pages, and the page being read follows the rows in view.
#include "dense_pdf.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/book_search.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/book/page_text_source.h"
#include "screens/reading/pages/page_image_cache.h"
#include "test_pdf.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

using namespace velira;

namespace {

std::shared_ptr<OpenBook> openBook(const QByteArray &bytes)
{
    auto book = std::make_shared<OpenBook>();
    book->open(bytes);
    return book;
}

// Holds `worker` until released: what is asked meanwhile waits in its queue.
struct HeldWorker
{
    explicit HeldWorker(WorkerThread &worker)
    {
        // Held only once the job runs: a short job queued soon would go
        // ahead of one still waiting.
        worker.start([gate = gate, entered = entered] {
            entered->release();
            gate->acquire();
        });
        entered->acquire();
    }
    ~HeldWorker() { release(); }
    void release()
    {
        if (!released)
            gate->release();
        released = true;
    }
    std::shared_ptr<QSemaphore> gate = std::make_shared<QSemaphore>();
    std::shared_ptr<QSemaphore> entered = std::make_shared<QSemaphore>();
    bool released = false;
};

PageImageKey keyOf(int page)
{
    return { page, QSize(60, 80), QRect(), 0 };
}

} // namespace

class TestBookModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void imagesInPriorityOrder_data()
    {
        QTest::addColumn<bool>("thumbnailsFirst");
        QTest::newRow("the page view asks first") << false;
        QTest::newRow("the thumbnails ask first") << true;
    }

    // The page view's images come before the thumbnails', whoever asked first.
    void imagesInPriorityOrder()
    {
        QFETCH(bool, thumbnailsFirst);
        BookModel model;
        model.setBook(openBook(TestPdf::numbered(12).bytes()));
        QSignalSpy ready(model.images(), &PageImageCache::imageReady);
        QList<int> drawn;
        connect(model.images(), &PageImageCache::imageReady, this,
                [&](const PageImageKey &key) { drawn.append(key.page); });
        {
            HeldWorker held(model.book()->pageWorker());
            const auto thumbnails = [&] {
                model.wantImages(BookModel::ImageObserver::Thumbnails, { keyOf(1), keyOf(2) });
            };
            if (thumbnailsFirst)
                thumbnails();
            model.wantImages(BookModel::ImageObserver::Pages, { keyOf(7), keyOf(8) }, { 5, 10 });
            if (!thumbnailsFirst)
                thumbnails();
        }
        QTRY_COMPARE(drawn.size(), 4);
        QCOMPARE(drawn, QList<int>({ 7, 8, 1, 2 }));
        // Both observers' images are held, the pages outside the kept ones
        // only because the thumbnails want them.
        QVERIFY(model.images()->find(keyOf(1)));
        QVERIFY(model.images()->find(keyOf(8)));
    }

    void pagesLeftAreNeverRead_data()
    {
        QTest::addColumn<int>("turns");
        QTest::newRow("one page on") << 1;
        QTest::newRow("ten pages on") << 10;
        QTest::newRow("ninety pages on, the arrow held") << 90;
    }

    // Going on page after page while the text worker is busy: only the page
    // arrived at, and the next one, are read, the page being read first.
    void pagesLeftAreNeverRead()
    {
        QFETCH(int, turns);
        BookModel model;
        model.setBook(openBook(TestPdf::numbered(100).bytes()));
        QList<int> read;
        connect(model.texts(), &PageTextSource::textReady, this, [&](int page) { read.append(page); });
        {
            HeldWorker held(model.book()->textWorker());
            for (int page = 0; page <= turns; ++page)
                model.texts()->want({ page, page + 1 });
        }
        QTRY_COMPARE(read.size(), 2);
        QTRY_VERIFY(model.texts()->isIdle());
        QCOMPARE(read, QList<int>({ turns, turns + 1 }));
        QVERIFY(model.texts()->text(turns)->text.startsWith(QStringLiteral("Pagina %1").arg(turns + 1)));
        QCOMPARE(model.texts()->text(turns - 1), nullptr);
    }

    // A search for a word the book lacks reads every page; the page being
    // read's text, asked meanwhile, comes between two of its pages, not after
    // the book. (The search reports its pages every 16 ms, so the pages seen
    // read meanwhile are one and those of a report or two, a tenth of the
    // book at most.)
    void searchLetsPageTextIn()
    {
        BookModel model;
        model.setBook(openBook(densePdf(300).bytes()));
        BookSearch &search = *model.search();
        search.setText(QStringLiteral("agulha"), 0);
        QTRY_VERIFY(search.pagesSearched() > 0);
        QList<int> searchedWhenRead;
        connect(model.texts(), &PageTextSource::textReady, this,
                [&] { searchedWhenRead.append(search.pagesSearched()); });
        int before = 0;
        {
            // The search, under way, waits for the engine; the text is asked
            // for meanwhile.
            const QMutexLocker engine(&model.book()->engine());
            model.texts()->want({ 150 });
            before = search.pagesSearched();
        }
        QTRY_COMPARE(searchedWhenRead.size(), 1);
        QVERIFY(!search.isComplete());
        QVERIFY2(searchedWhenRead.constFirst() - before <= search.pageCount() / 10,
                 qPrintable(QStringLiteral("%1 pages searched first").arg(searchedWhenRead.constFirst() - before)));
        QVERIFY(!model.texts()->text(150)->isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(search.isComplete(), 60000);
        QCOMPARE(search.hitCount(), 0);
    }

    void pageBeingRead_data()
    {
        QTest::addColumn<QString>("steps"); // r: row in view, o: read on, g: jump, j: jumped
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("jumpedFrom");
        QTest::addColumn<QList<int>>("goneTo");
        QTest::newRow("a row: its first page") << u"r4,5"_qs << 4 << -1 << QList<int>();
        QTest::newRow("read on within the pair") << u"r4,5 o5"_qs << 5 << -1 << QList<int>();
        QTest::newRow("the pair stays: the right page stays") << u"r4,5 o5 r4,5"_qs << 5 << -1 << QList<int>();
        QTest::newRow("read on past the pair: the view goes") << u"r4,5 o6"_qs << 4 << -1 << QList<int>({ 6 });
        QTest::newRow("a hit on the right page") << u"r2,3 r4,5 j2,5"_qs << 5 << 2 << QList<int>();
        QTest::newRow("a new row: its first page") << u"r4,5 j2,5 r6,7"_qs << 6 << 2 << QList<int>();
        QTest::newRow("a jump by name: the view goes") << u"r4,5 g9"_qs << 4 << 4 << QList<int>({ 9 });
        QTest::newRow("a jump arrived at") << u"r4,5 o5 g9 r9,9"_qs << 9 << 5 << QList<int>({ 9 });
    }

    void pageBeingRead()
    {
        QFETCH(QString, steps);
        QFETCH(int, page);
        QFETCH(int, jumpedFrom);
        QFETCH(QList<int>, goneTo);
        PageNavigator navigator;
        navigator.reset(10);
        QList<int> gone;
        connect(&navigator, &PageNavigator::goRequested, this, [&](int to) { gone.append(to); });
        for (const QString &step : steps.split(u' ')) {
            const QStringList numbers = step.mid(1).split(u',');
            switch (step.at(0).unicode()) {
            case 'r':
                navigator.showRow(numbers.at(0).toInt(), numbers.at(1).toInt());
                break;
            case 'o':
                navigator.readOn(numbers.at(0).toInt());
                break;
            case 'g':
                navigator.jump(numbers.at(0).toInt());
                break;
            case 'j':
                navigator.jumped(numbers.at(0).toInt(), numbers.at(1).toInt());
                break;
            }
        }
        QCOMPARE(navigator.currentPage(), page);
        QCOMPARE(navigator.jumpedFrom(), jumpedFrom);
        QCOMPARE(gone, goneTo);
    }
};

QTEST_MAIN(TestBookModel)
#include "test_book_model.moc"
