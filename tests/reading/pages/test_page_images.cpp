// The page images of the reader without a window: what is asked for at
// each zoom, the byte budget, requests dropped once superseded, and closing
// while a page is being drawn.
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/pages/page_layout.h"
#include "screens/reading/pages/page_marks.h"
#include "screens/reading/pages/page_tiles.h"
#include "service/worker_thread.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <mutex>

using namespace velira;

namespace {

// Draws plain images of the size asked for, keeping a log of what it drew;
// with `hold`, each drawing first waits for a release from the test.
struct FakeDrawing
{
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<QList<PageImageKey>> drawn = std::make_shared<QList<PageImageKey>>();
    std::shared_ptr<QSemaphore> gate;
    std::shared_ptr<QSemaphore> started = std::make_shared<QSemaphore>();

    PageRenderFunction function() const
    {
        return [lock = lock, drawn = drawn, gate = gate, started = started](const PageImageKey &key) {
            started->release();
            if (gate) {
                gate->acquire();
            }
            {
                const std::scoped_lock hold(*lock);
                drawn->append(key);
            }
            QImage image(key.area().size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            return image;
        };
    }

    QList<PageImageKey> log() const
    {
        const std::scoped_lock hold(*lock);
        return *drawn;
    }
};

PageLayout bookLayout(int pages, qreal zoom, int viewWidth)
{
    PageLayout layout;
    layout.setPageSizes(QList<QSizeF>(pages, QSizeF(595, 842))); // A4
    layout.update(zoom, viewWidth);
    return layout;
}

bool holdsAll(const PageImageCache &cache, const QList<PageImageKey> &keys)
{
    for (const PageImageKey &key : keys) {
        if (!cache.find(key)) {
            return false;
        }
    }
    return true;
}

// What the held images really take, counted from the images themselves.
qint64 heldBytes(const PageImageCache &cache)
{
    qint64 bytes = 0;
    for (const int page : cache.pages()) {
        for (const PageImageKey &key : cache.keysOfPage(page)) {
            bytes += cache.find(key)->sizeInBytes();
        }
    }
    return bytes;
}

} // namespace

class TestPageImages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void budgetAtEveryZoom_data()
    {
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<bool>("tiled");
        QTest::newRow("100 %") << 1.0 << false;
        QTest::newRow("400 %") << 4.0 << true;
        QTest::newRow("800 %") << 8.0 << true;
    }

    // Reading down a long book at `zoom`: what is on screen is always held,
    // and the images never pass the budget; a page too large for one image
    // is asked for in tiles of the part in view only.
    void budgetAtEveryZoom()
    {
        QFETCH(qreal, zoom);
        QFETCH(bool, tiled);
        const QSize screen(1280, 800);
        const PageLayout layout = bookLayout(300, zoom, screen.width());
        FakeDrawing drawing;
        WorkerThread worker(QStringLiteral("pages"));
        PageImageCache cache;
        cache.setRenderer(drawing.function(), &worker);
        qint64 peak = 0;
        qint64 inView = 0;
        for (qreal top = 0; top < layout.contentSize().height() / 10; top += screen.height() * 0.75) {
            const QRectF view(QPointF(layout.contentSize().width() / 2 - screen.width() / 2, top), screen);
            const QList<PageImageKey> wanted = pageImagesInView(layout, view, 1.0, 0);
            QVERIFY(!wanted.isEmpty());
            cache.want(wanted);
            QTRY_VERIFY(
                holdsAll(cache, pageImagesOf(layout, layout.pageAt(view.center().y()), view, 1.0, 0)));
            const qint64 held = heldBytes(cache);
            QVERIFY2(held <= cache.budget(), qPrintable(QString::number(held)));
            QCOMPARE(cache.bytes(), held);
            peak = std::max(peak, held);
            qint64 wantedBytes = 0;
            for (const PageImageKey &key : wanted) {
                wantedBytes += key.bytes();
            }
            inView = std::max(inView, wantedBytes);
            QCOMPARE(!wanted.first().clip.isNull(), tiled);
            for (const PageImageKey &key : wanted) {
                // A tile lies on its page and meets the view.
                if (!key.clip.isNull()) {
                    QVERIFY(QRect(QPoint(), key.size).contains(key.clip));
                    QVERIFY(key.clip.width() <= pageTileSide && key.clip.height() <= pageTileSide);
                }
            }
        }
        // A whole A4 page at 800 % is over 200 MB; the tiles in view are a few.
        QVERIFY(peak <= PageImageCache::defaultBudget);
        if (tiled) {
            QVERIFY(inView < PageImageKey({ 0, layout.pageRect(0).size().toSize(), {}, 0 }).bytes());
        }
        qInfo("zoom %d %%: images in view %lld MB, held at most %lld MB", qRound(zoom * 100),
              inView / (1024 * 1024), peak / (1024 * 1024));
    }

    // A drag through the book: requests for places passed while a page was
    // being drawn are dropped before they start; the one drawing is dropped
    // when it ends.
    void supersededRequestsDropped()
    {
        const PageLayout layout = bookLayout(300, 1.0, 1280);
        FakeDrawing drawing;
        drawing.gate = std::make_shared<QSemaphore>();
        const auto opened
            = qScopeGuard([gate = drawing.gate] { gate->release(100); }); // however the test leaves
        WorkerThread worker(QStringLiteral("pages"));
        PageImageCache cache;
        cache.setRenderer(drawing.function(), &worker);
        QSignalSpy ready(&cache, &PageImageCache::imageReady);
        const auto viewAt = [&](int page) { return QRectF(0, layout.pageRect(page).top(), 1280, 800); };
        cache.want(pageImagesInView(layout, viewAt(0), 1.0, 0));
        drawing.started->acquire(); // the first page is being drawn
        for (int page = 10; page <= 290; page += 20) {
            cache.want(pageImagesInView(layout, viewAt(page), 1.0, 0));
            QCoreApplication::processEvents();
        }
        const QList<PageImageKey> last = pageImagesInView(layout, viewAt(299), 1.0, 0);
        cache.want(last);
        QCOMPARE(cache.queued(), last);
        drawing.gate->release(100);
        QTRY_VERIFY(holdsAll(cache, last));
        // Only the first (already started) and the last place were drawn.
        const QList<PageImageKey> drawn = drawing.log();
        QCOMPARE(drawn.first().page, 0);
        QCOMPARE(drawn.mid(1), last);
        QVERIFY(!cache.find(drawn.first())); // dropped: not wanted any more
        for (const QList<QVariant> &signal : ready) {
            QVERIFY(last.contains(signal.first().value<PageImageKey>()));
        }
    }

    // Reading on past the budget: the page wanted longest ago goes, the
    // ones just read stay.
    void leastRecentlyWantedGoesFirst_data()
    {
        QTest::addColumn<QList<int>>("read"); // one page after another
        QTest::addColumn<QList<int>>("held");
        QTest::newRow("straight on") << QList<int> { 0, 1, 2, 3 } << QList<int> { 1, 2, 3 };
        QTest::newRow("back to the first page") << QList<int> { 0, 1, 2, 0, 3 } << QList<int> { 0, 2, 3 };
    }

    void leastRecentlyWantedGoesFirst()
    {
        QFETCH(QList<int>, read);
        QFETCH(QList<int>, held);
        const auto image = [](int page) { return PageImageKey { page, QSize(600, 800), {}, 0 }; };
        FakeDrawing drawing;
        WorkerThread worker(QStringLiteral("pages"));
        PageImageCache cache(3 * image(0).bytes());
        cache.setRenderer(drawing.function(), &worker);
        for (const int page : read) {
            cache.want({ image(page) });
            QTRY_VERIFY(cache.find(image(page)));
            QTRY_VERIFY(cache.isIdle());
        }
        QList<int> pages = cache.pages();
        std::sort(pages.begin(), pages.end());
        QCOMPARE(pages, held);
        QCOMPARE(heldBytes(cache), cache.budget());
    }

    // The paper changed and changed back while a page was drawn: the
    // drawing for the old paper is dropped, and the page is drawn again
    // rather than left blank.
    void paperBackWhileDrawing()
    {
        FakeDrawing drawing;
        drawing.gate = std::make_shared<QSemaphore>();
        const auto opened
            = qScopeGuard([gate = drawing.gate] { gate->release(100); }); // however the test leaves
        WorkerThread worker(QStringLiteral("pages"));
        PageImageCache cache;
        cache.setRenderer(drawing.function(), &worker);
        const auto onPaper = [](quint32 variant) { return PageImageKey { 0, QSize(600, 800), {}, variant }; };
        cache.want({ onPaper(0) });
        drawing.started->acquire();
        for (const quint32 variant : { 1u, 2u, 0u }) {
            cache.setTreatment(variant, [](QImage image, const PageImageKey &) { return image; });
            cache.want({ onPaper(variant) });
        }
        drawing.gate->release(100);
        QTRY_VERIFY(cache.find(onPaper(0)));
        QTRY_VERIFY(cache.isIdle());
        QVERIFY(cache.find(onPaper(0)));
    }

    // Closing while a page is being drawn returns at once; the drawing's
    // result is dropped, and what it held is let go of on this thread.
    void closingWhileDrawing()
    {
        auto gate = std::make_shared<QSemaphore>();
        const auto opened = qScopeGuard([gate] { gate->release(); }); // however the test leaves
        auto started = std::make_shared<QSemaphore>();
        QThread *mainThread = QThread::currentThread();
        auto releasedOn = std::make_shared<QThread *>(nullptr);
        std::weak_ptr<int> watch;
        {
            std::shared_ptr<int> book(new int(1), [releasedOn](int *value) {
                *releasedOn = QThread::currentThread();
                delete value;
            });
            watch = book;
            WorkerThread worker(QStringLiteral("pages"));
            auto cache = std::make_unique<PageImageCache>();
            cache->setRenderer(
                [book, gate, started](const PageImageKey &key) {
                    started->release();
                    gate->acquire();
                    return QImage(key.area().size(), QImage::Format_ARGB32_Premultiplied);
                },
                &worker);
            cache->want({ { 0, QSize(600, 800), {}, 0 } });
            started->acquire();
            cache.reset(); // the drawing is still under way
        }
        QVERIFY(!watch.expired());
        gate->release();
        QTRY_VERIFY(watch.expired());
        QCOMPARE(*releasedOn, mainThread);
    }

    // Marks sit on the words whatever the page's turn: the engine reports
    // them in the unturned page's axes, from the shown page's top.
    void marksOnTurnedPages_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QRectF>("expected");
        // A 600 x 800 page; a word at 100,50 (60 x 20) on the unturned page.
        QTest::newRow("0") << 0 << QRectF(100, 50, 60, 20);
        QTest::newRow("90") << 90 << QRectF(730, 100, 20, 60);
        QTest::newRow("180") << 180 << QRectF(440, 730, 60, 20);
        QTest::newRow("270") << 270 << QRectF(50, 440, 20, 60);
    }

    void marksOnTurnedPages()
    {
        QFETCH(int, rotation);
        QFETCH(QRectF, expected);
        const bool sideways = rotation % 180 != 0;
        const QSizeF shown = sideways ? QSizeF(800, 600) : QSizeF(600, 800);
        // The engine measures y from the shown height down.
        const QRectF engine(100, shown.height() - (800 - 50), 60, 20);
        QCOMPARE(markRectOnPage(engine, shown, rotation, 1.0), expected);
        QCOMPARE(markRectOnPage(engine, shown, rotation, 2.0),
                 QRectF(expected.topLeft() * 2, expected.size() * 2));
    }

    // A page's turn is told by where its words' ink lies; a picture is ink
    // wherever a word turned about lands on it, so it tells nothing. A
    // 600 x 800 page drawn 300 x 400; a word at 300,420 (40 x 10) below a
    // picture covering the top half, which the word turned a quarter would
    // land on.
    void turnFromWords_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<int>("drawnTurn");
        QTest::newRow("upright, a picture above the word") << true << 0;
        QTest::newRow("turned a quarter, no picture") << false << 90;
        QTest::newRow("upright, no picture") << false << 0;
    }

    void turnFromWords()
    {
        QFETCH(bool, picture);
        QFETCH(int, drawnTurn);
        const QSizeF shown(600, 800);
        const QRectF word(300, 420, 40, 10);
        QImage page(300, 400, QImage::Format_RGB32);
        page.fill(Qt::white);
        QRandomGenerator noise(7);
        if (picture) {
            for (int y = 0; y < 200; ++y) {
                for (int x = 0; x < 300; ++x)
                    page.setPixel(x, y, qRgb(noise.bounded(110), noise.bounded(140), noise.bounded(90)));
            }
        }
        // The word's letters: a stroke every other column.
        const QRect letters = markRectOnPage(word, shown, drawnTurn, 0.5).toAlignedRect();
        for (int y = letters.top(); y <= letters.bottom(); ++y) {
            for (int x = letters.left(); x <= letters.right(); x += 2)
                page.setPixel(x, y, qRgb(0, 0, 0));
        }
        QCOMPARE(rotationFromWords(page, shown, { word }), drawnTurn);
    }
};

QTEST_GUILESS_MAIN(TestPageImages)
#include "test_page_images.moc"
