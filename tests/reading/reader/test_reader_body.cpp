// The document view's own faults, each driven as a reader would meet it:
// texts that look like markup, outline entries that lead nowhere, closing
// while pages are being drawn.
#include "reader_window.h"
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/view/touch_navigation.h"

#include <QAbstractButton>
#include <QToolButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

#include <cmath>
#include <optional>

using namespace velira;

namespace {

const QString markup = QStringLiteral("<b>Sessão</b> &amp; <i>leitura</i>");

enum class Pinch { Fingers, TouchpadWheel, TouchpadGesture };

// Where `at` falls on the page under it, as fractions of that page.
QPointF spotOnPage(PageView *pages, int page, QPointF at)
{
    const QRectF rect = pages->pageRectInView(page);
    return { (at.x() - rect.left()) / rect.width(), (at.y() - rect.top()) / rect.height() };
}

// A thousand pages with "agulha" on pages 100, 520 and 900.
TestPdf needleBook()
{
    TestPdf book = TestPdf::numbered(1000);
    for (const int page : { 99, 519, 899 })
        book.pages[page].append(QStringLiteral("Uma agulha no palheiro."));
    return book;
}

} // namespace

Q_DECLARE_METATYPE(velira::MarkLayer)

class TestReaderBody : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Shown as written: the tags and the entity stay visible.
    void plainText_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<ScriptedReply>("reply");
        const ScriptedReply pdf = ReaderService::pdfReply(TestPdf::numbered(2).bytes());
        QTest::newRow("title") << QStringLiteral("readerTitle") << markup << pdf;
        QTest::newRow("failure") << QStringLiteral("readerFailureText") << QStringLiteral("Livro")
                                 << ScriptedReply::json(
                                        401, R"({"message":"<b>Sessão</b> &amp; <i>leitura</i>"})");
    }

    void plainText()
    {
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(ScriptedReply, reply);
        ServedReader reader(reply, readableBook(title));
        PdfReaderScreen *screen = reader.screen;
        QTRY_VERIFY(screen->body()->download().state() == BookDownload::State::Ready
                    || screen->body()->download().state() == BookDownload::State::Failed);
        auto *shownText = screen->findChild<QLabel *>(label);
        QTRY_VERIFY(shownText->isVisible());
        QCOMPARE(shownText->text(), markup);
        // Drawn as markup, "Sessão & leitura" would be far narrower: it would
        // fit on one line just short of the literal text's width.
        const int literal = shownText->fontMetrics().horizontalAdvance(markup);
        if (shownText->wordWrap()) {
            QVERIFY(shownText->heightForWidth(literal - 8) > shownText->fontMetrics().height() * 3 / 2);
        } else {
            QVERIFY(shownText->sizeHint().width() >= literal);
        }
    }

    void outlineEntryWithoutDestination()
    {
        TestPdf book = bookWithOutline();
        book.outline.append({ QStringLiteral("Sem destino"), -1 });
        ServedReader reader(book.bytes());
        PdfReaderScreen *screen = reader.screen;
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        pages->goToPage(6);
        QCOMPARE(pages->currentPage(), 6);
        auto *tree = screen->findChild<QTreeView *>(QStringLiteral("readerOutline"));
        QTRY_VERIFY(tree->isVisible()); // read once page 1 is drawn
        const QModelIndex nowhere = tree->model()->index(3, 0);
        QCOMPARE(nowhere.data().toString(), QStringLiteral("Sem destino"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(nowhere).center());
        QTest::keyClick(tree, Qt::Key_Return);
        QCOMPARE(pages->currentPage(), 6);
        // The entries with a page still lead there.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualRect(tree->model()->index(1, 0)).center());
        QCOMPARE(pages->currentPage(), 4);
    }

    // Zoomed out so that two or three pages fit the view: the page named is
    // the one asked for, and every page is reached by the keys and the field.
    void endOfBook_data()
    {
        QTest::addColumn<qreal>("pagesInView");
        QTest::newRow("two pages") << 2.3;
        QTest::newRow("three pages") << 3.4;
    }

    void endOfBook()
    {
        QFETCH(qreal, pagesInView);
        const int last = 5;
        ServedReader reader(TestPdf::numbered(last + 1).bytes());
        PdfReaderScreen *screen = reader.screen;
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        const qreal pageHeight = pages->viewport()->height() / pagesInView - PageLayout::spacing;
        pages->setZoom(pageHeight / (792 * 96.0 / 72.0));
        const auto seen
            = [pages](int page) { return pages->viewport()->rect().intersects(pages->pageRectInView(page)); };
        const auto named = [screen] { return ReaderWindow::pageText(screen); };

        QTest::keyClick(pages, Qt::Key_End);
        QCOMPARE(pages->currentPage(), last);
        for (int page = last - 1; page >= 0; --page) {
            QTest::keyClick(pages, Qt::Key_Left);
            QCOMPARE(pages->currentPage(), page);
            QVERIFY(seen(page));
            QCOMPARE(named(), QStringLiteral("Página %1 de 6").arg(page + 1));
            // The view laid out again (the focus mode's other bars) keeps
            // the page gone to.
            for (int flip = 0; flip < 2; ++flip) {
                const int height = pages->viewport()->height();
                screen->modeButton()->click();
                QTRY_VERIFY(pages->viewport()->height() != height);
                QCOMPARE(named(), QStringLiteral("Página %1 de 6").arg(page + 1));
            }
        }
        for (int page = 1; page <= last; ++page) {
            QTest::keyClick(pages, Qt::Key_Right);
            QCOMPARE(pages->currentPage(), page);
            QVERIFY(seen(page));
        }
        auto *field = screen->findChild<QSpinBox *>(QStringLiteral("readerPageField"));
        for (const int page : { 4, 3, 6, 5, 1, 2 }) {
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, QString::number(page));
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(pages->currentPage(), page - 1);
            QVERIFY(seen(page - 1));
            QCOMPARE(named(), QStringLiteral("Página %1 de 6").arg(page));
        }
    }

    // A long book searched from its middle: the count is partial, then
    // final; Enter goes to the next hit after the page being read, even
    // before the search has reached it; the window answers all along.
    void searchLongBook()
    {
        ServedReader reader(needleBook().bytes());
        PdfReaderScreen *screen = reader.screen;
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        BookSearch *search = screen->body()->search();
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
        auto *count = screen->findChild<QLabel *>(QStringLiteral("readerSearchCount"));
        pages->goToPage(499);
        QStringList counts;
        // Goes before `counts` does: the reader still reports changes as it closes.
        QObject listening;
        connect(search, &BookSearch::changed, &listening, [&] { counts.append(count->text()); });

        QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("agulha"));
        QTest::keyClick(field, Qt::Key_Return);
        // The window answers while the book is read: its event loop runs a
        // timer all along (a search that held this thread would starve it).
        int ticksWhileSearching = 0;
        qint64 worstGap = 0;
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        connect(&tick, &QTimer::timeout, &tick, [&] {
            worstGap = std::max(worstGap, sinceTick.restart());
            ticksWhileSearching += search->isComplete() ? 0 : 1;
        });
        tick.start(1);
        QTRY_VERIFY(search->isComplete());
        tick.stop();
        QVERIFY(ticksWhileSearching > 0);
        qInfo("%d ticks of a 1 ms timer while the book was searched, longest gap %lld ms", ticksWhileSearching,
              worstGap);
        counts.removeAll(QString());
        QVERIFY(counts.first().startsWith(QStringLiteral("Buscando… página ")));
        QVERIFY(std::any_of(counts.cbegin(), counts.cend(), [](const QString &text) {
            return text.contains(QStringLiteral("+ • Buscando… página "));
        }));
        QCOMPARE(count->text(), QStringLiteral("2 de 3"));
        QCOMPARE(pages->currentPage(), 519);

        const struct
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            int page;
            QString count;
        } steps[] = {
            { Qt::Key_Return, Qt::ShiftModifier, 99, QStringLiteral("1 de 3") },
            { Qt::Key_F3, Qt::NoModifier, 519, QStringLiteral("2 de 3") },
            { Qt::Key_Return, Qt::NoModifier, 899, QStringLiteral("3 de 3") },
            { Qt::Key_Return, Qt::NoModifier, 99,
              QStringLiteral("Fim do livro: de volta ao início • 1 de 3") },
            { Qt::Key_F3, Qt::ShiftModifier, 899,
              QStringLiteral("Início do livro: de volta ao fim • 3 de 3") },
        };
        for (const auto &step : steps) {
            QTest::keyClick(field, step.key, step.modifiers);
            QCOMPARE(pages->currentPage(), step.page);
            QCOMPARE(count->text(), step.count);
            const PageMark hit = search->hits().at(search->current());
            QVERIFY(pages->viewport()->rect().contains(pages->markRectInView(hit)));
        }
        // From a page read by hand, the next hit after it.
        pages->goToPage(600);
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(pages->currentPage(), 899);

        QCOMPARE(pages->marks(MarkLayer::Search).size(), 3);
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
        QVERIFY(pages->marks(MarkLayer::Search).isEmpty());
    }

    // The reader stepped to the last hit, then went to another page by hand:
    // Enter and F3 step to the first hit from that page on, their Shift
    // forms to the last hit up to it. A hit on the page being read is the
    // one meant either way.
    void searchStepsFromPageReadByHand_data()
    {
        QTest::addColumn<int>("readPage");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("count");
        const Qt::KeyboardModifiers back = Qt::ShiftModifier;
        const Qt::KeyboardModifiers on = Qt::NoModifier;
        QTest::newRow("back, from a hit's page") << 519 << Qt::Key_Return << back << 519 << u"2 de 3"_qs;
        QTest::newRow("back, from between hits") << 600 << Qt::Key_F3 << back << 519 << u"2 de 3"_qs;
        QTest::newRow("on, from a hit's page") << 99 << Qt::Key_F3 << on << 99 << u"1 de 3"_qs;
        QTest::newRow("on, from between hits") << 600 << Qt::Key_Return << on << 899 << u"3 de 3"_qs;
        QTest::newRow("back, before the first hit")
            << 50 << Qt::Key_Return << back << 899 << u"Início do livro: de volta ao fim • 3 de 3"_qs;
        QTest::newRow("on, after the last hit")
            << 950 << Qt::Key_F3 << on << 99 << u"Fim do livro: de volta ao início • 1 de 3"_qs;
    }

    void searchStepsFromPageReadByHand()
    {
        QFETCH(int, readPage);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, page);
        QFETCH(QString, count);
        ServedReader reader(needleBook().bytes());
        PdfReaderScreen *screen = reader.screen;
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        BookSearch *search = screen->body()->search();
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
        auto *shownCount = screen->findChild<QLabel *>(QStringLiteral("readerSearchCount"));
        pages->goToPage(800);
        QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("agulha"));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(search->isComplete());
        QCOMPARE(shownCount->text(), QStringLiteral("3 de 3"));
        QCOMPARE(pages->currentPage(), 899);

        pages->goToPage(readPage);
        QTest::keyClick(field, key, modifiers);
        QCOMPARE(pages->currentPage(), page);
        QCOMPARE(shownCount->text(), count);
        const PageMark hit = search->hits().at(search->current());
        QCOMPARE(hit.page, page);
        QVERIFY(pages->viewport()->rect().contains(pages->markRectInView(hit)));
    }

    // A drag of the scroll bar through the whole book and a few zoom steps
    // while the engine is busy: the places passed are never drawn, only
    // the pages finally in view at the final zoom; painting never waits.
    void dragAndZoomDropSuperseded()
    {
        ServedReader reader(TestPdf::numbered(300).bytes());
        PdfReaderScreen *screen = reader.screen;
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        QTRY_VERIFY(pages->isSharp());
        // The neighbours drawn and the pages measured before the engine is held.
        QTRY_VERIFY(pages->isIdle());
        QSignalSpy ready(pages->model()->images(), &PageImageCache::imageReady);
        QScrollBar *bar = pages->verticalScrollBar();
        {
            const QMutexLocker busy(&screen->body()->download().book()->engine());
            bar->setSliderDown(true);
            for (int step = 1; step <= 30; ++step) {
                bar->setValue(bar->maximum() * step / 30);
                QCoreApplication::processEvents();
            }
            bar->setSliderDown(false);
            for (int step = 0; step < 3; ++step) {
                QWheelEvent wheel(QPointF(300, 300), pages->viewport()->mapToGlobal(QPointF(300, 300)), {},
                                  { 0, 120 }, Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(pages->viewport(), &wheel);
                QCoreApplication::processEvents();
            }
            QVERIFY(!pages->grab().isNull()); // would hang if painting waited on the engine
            QCOMPARE(ready.size(), 0);
            // Waiting to be drawn: the pages in view now, at this zoom, nothing passed.
            QCoreApplication::processEvents();
            const QList<PageImageKey> waiting = pages->model()->images()->queued();
            QVERIFY(!waiting.isEmpty());
            for (const PageImageKey &key : waiting)
                QVERIFY2(std::abs(key.page - pages->currentPage()) <= 3,
                         qPrintable(QString::number(key.page)));
        }
        QTRY_VERIFY(pages->isSharp());
        const int current = pages->currentPage();
        QVERIFY(current >= 290);
        for (const QList<QVariant> &signal : std::as_const(ready)) {
            const auto key = signal.first().value<PageImageKey>();
            QVERIFY2(std::abs(key.page - current) <= 3, qPrintable(QString::number(key.page)));
        }
    }

    // The reader's work never takes a thread of Qt's global pool, which the
    // window's painting needs: with that pool as small as on a two-core PC
    // and the engine held, drawing and searching wait on threads of the
    // book's own, and a grab of the whole window still paints.
    void workKeepsOffQtsPool()
    {
        QThreadPool *qtPool = QThreadPool::globalInstance();
        const int threads = qtPool->maxThreadCount();
        qtPool->setMaxThreadCount(2);
        const auto restore = qScopeGuard([&] { qtPool->setMaxThreadCount(threads); });
        TestPdf book = TestPdf::numbered(300);
        book.pages[250].append(QStringLiteral("Uma agulha no palheiro."));
        ServedReader reader(book.bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        BookSearch *search = reader.screen->body()->search();
        const std::shared_ptr<OpenBook> open = reader.screen->body()->download().book();
        QTRY_VERIFY(pages->isIdle());
        {
            const QMutexLocker busy(&open->engine());
            pages->goToPage(150);
            pages->zoomIn();
            search->setText(QStringLiteral("agulha"), 150);
            QTRY_VERIFY(!open->pageWorker().isIdle() && !open->textWorker().isIdle());
            QTRY_COMPARE(qtPool->activeThreadCount(), 0);
            QVERIFY(!reader.shown.window.grab().toImage().isNull());
        }
        QTRY_VERIFY(pages->isSharp());
        QTRY_VERIFY(search->isComplete());
        QCOMPARE(search->hits().size(), 1);
    }

    // Asking a page's rotation never waits for the engine: with the engine
    // held the answer comes at once, not known yet, and the rotation follows.
    void pageRotationNeverWaits()
    {
        TestPdf book = TestPdf::numbered(2);
        book.rotate = 90;
        book.pages[0] = { QStringLiteral("Agulha no palheiro.") };
        ServedReader reader(book.bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        QTRY_VERIFY(pages->isIdle());
        QSignalSpy found(pages->model(), &BookModel::pageRotationFound);
        std::optional<int> asked;
        {
            const QMutexLocker busy(&reader.screen->body()->download().book()->engine());
            asked = pages->model()->pageRotation(0);
        }
        QVERIFY(!asked);
        QTRY_COMPARE(found.size(), 1);
        QCOMPARE(pages->model()->pageRotation(0), std::optional<int>(90));
        QCOMPARE(found.size(), 1); // found once
    }

    // On pages rotated by the book itself, a hit's mark and the sentence read
    // aloud cover the word's ink as the page is shown.
    void marksOnTurnedPages_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<MarkLayer>("layer");
        for (const int rotate : { 0, 90, 180, 270 }) {
            QTest::addRow("search, %d", rotate) << rotate << MarkLayer::Search;
            QTest::addRow("read aloud, %d", rotate) << rotate << MarkLayer::ReadAloud;
        }
    }

    void marksOnTurnedPages()
    {
        QFETCH(int, rotate);
        QFETCH(MarkLayer, layer);
        TestPdf book = TestPdf::numbered(2);
        book.rotate = rotate;
        book.pages[0] = { QStringLiteral("Agulha.") };
        ServedReader reader(book.bytes());
        PdfReaderScreen *screen = reader.screen;
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        pages->fitPage();
        QTRY_VERIFY(pages->isSharp());
        if (layer == MarkLayer::Search) {
            BookSearch *search = screen->body()->search();
            search->setText(QStringLiteral("agulha"), 0);
            QTRY_VERIFY(search->isComplete());
        } else {
            QTest::keyClick(pages, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QTRY_COMPARE(pages->marks(layer).size(), 1);
        QTRY_VERIFY(pages->isIdle()); // the page's rotation is known
        const PageMark found = pages->marks(layer).first();
        QCOMPARE(found.page, 0);
        const QRect mark = pages->markRectInView(found);
        QVERIFY(!mark.isEmpty());
        // The ink under the mark, on the page as drawn without marks.
        pages->setMarks(layer, {});
        const QImage page = pages->viewport()->grab().toImage();
        const auto inkIn = [&page](const QRect &area) {
            int ink = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    ink += qGray(page.pixel(x, y)) < 96 ? 1 : 0;
                }
            }
            return ink;
        };
        QCOMPARE(mark & pages->viewport()->rect(), mark);
        const int covered = inkIn(mark);
        QVERIFY2(covered > mark.width() * mark.height() / 10, qPrintable(QString::number(covered)));
        // And no word's ink sits beside it: the mark is not merely near text.
        const QRect page0 = pages->pageRectInView(0) & pages->viewport()->rect();
        QVERIFY2(inkIn(page0) - covered < covered / 4, qPrintable(QString::number(inkIn(page0) - covered)));
    }

    // A long book is shown before all its pages are measured, as if they
    // were like the first; the measured sizes then take their place and
    // the page being read stays where it was.
    void pagesMeasuredLater()
    {
        TestPdf book = TestPdf::numbered(60);
        book.landscape = { 20, 30 };
        ServedReader reader(book.bytes()); // opened at once; it is shown later
        PdfReaderScreen *screen = reader.screen;
        // Holds the engine from the moment the book is shown: its measuring waits.
        EngineLock *engine = nullptr;
        QObject holding;
        connect(&screen->body()->download(), &BookDownload::stateChanged, &holding,
                [&](BookDownload::State state) {
                    if (state == BookDownload::State::Ready && !engine) {
                        engine = &screen->body()->download().book()->engine();
                        engine->lock();
                    }
                });
        // Let go however the test leaves: a failed check returns at once, and
        // the jobs waiting for the engine would hold the application's end.
        const auto letGo = qScopeGuard([&engine] {
            if (engine)
                std::exchange(engine, nullptr)->unlock();
        });
        QVERIFY(reader.ready());
        PageView *pages = screen->body()->pages();
        QVERIFY(engine);
        QVERIFY(!pages->model()->hasPageSizes());
        QCOMPARE(pages->pagePointSize(20), QSizeF(612, 792)); // guessed
        pages->goToPage(40);
        pages->verticalScrollBar()->setValue(pages->verticalScrollBar()->value() + 100);
        const auto top = pages->topOfView();
        const QRect read = pages->pageRectInView(40);
        const qreal zoom = pages->zoom();
        QSignalSpy changed(pages, &PageView::pageSizesChanged);
        std::exchange(engine, nullptr)->unlock();
        QTRY_VERIFY(pages->model()->hasPageSizes());
        QCOMPARE(changed.size(), 1);
        QCOMPARE(pages->pagePointSize(20), QSizeF(792, 612));
        QCOMPARE(pages->pagePointSize(30), QSizeF(792, 612));
        QCOMPARE(pages->pagePointSize(40), QSizeF(612, 792));
        QCOMPARE(pages->topOfView().first, top.first);
        QVERIFY(std::abs(pages->topOfView().second - top.second) < 1.0);
        QCOMPARE(pages->currentPage(), 40);
        const QRect wide = pages->pageRectInView(20);
        QVERIFY(wide.width() > wide.height());
        // Fitted to the width, the page being read neither moves nor
        // changes size for a wider page far away; the wide page fits too.
        QCOMPARE(pages->zoom(), zoom);
        QVERIFY2(std::abs(pages->pageRectInView(40).top() - read.top()) <= 1
                     && pages->pageRectInView(40).size() == read.size() && pages->pageRectInView(40).left() == read.left(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(pages->pageRectInView(40).left()).arg(pages->pageRectInView(40).top()).arg(pages->pageRectInView(40).width()).arg(pages->pageRectInView(40).height())));
        QCOMPARE(wide.width(), read.width());
        QCOMPARE(pages->horizontalScrollBar()->maximum(), 0);
    }

    // Touch: a tap gives the pages the keyboard and moves nothing; a flick
    // glides on after the finger lifts and stops at a touch.
    void swipeAndTap()
    {
        ServedReader reader(TestPdf::numbered(40).bytes());
        PdfReaderScreen *screen = reader.screen;
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        auto *touch = pages->findChild<TouchNavigation *>();
        QPointingDevice *device = QTest::createTouchDevice();
        QWidget *surface = pages->viewport();
        QScrollBar *bar = pages->verticalScrollBar();
        screen->body()->setFocus();
        QVERIFY(!pages->hasFocus());

        QTest::touchEvent(surface, device).press(0, { 600, 300 });
        QTest::touchEvent(surface, device).release(0, { 600, 300 });
        QVERIFY(pages->hasFocus());
        QCOMPARE(bar->value(), 0);

        QTest::touchEvent(surface, device).press(0, { 600, 600 });
        for (const int y : { 560, 480, 400, 320 }) {
            QTest::touchEvent(surface, device).move(0, { 600, y });
        }
        QCOMPARE(bar->value(), 280); // the pages followed the finger
        QTest::touchEvent(surface, device).release(0, { 600, 300 });
        QVERIFY(touch->isGliding());
        const int released = bar->value();
        QTRY_VERIFY(bar->value() > released + 200);
        QTest::touchEvent(surface, device).press(0, { 600, 300 });
        QVERIFY(!touch->isGliding());
        const int stopped = bar->value();
        QTest::touchEvent(surface, device).release(0, { 600, 300 });
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), stopped);

        // Dragging down at the top of the book moves nothing and glides nowhere.
        pages->goToPage(0);
        QTest::touchEvent(surface, device).press(0, { 600, 200 });
        QTest::touchEvent(surface, device).move(0, { 600, 400 });
        QTest::touchEvent(surface, device).release(0, { 600, 400 });
        QCOMPARE(bar->value(), 0);
        QTRY_VERIFY(!touch->isGliding());
    }

    // Two fingers spread apart, a touchpad's pinch (Ctrl+wheel in small
    // steps, or the platform's zoom gesture): the zoom grows and the spot
    // between the fingers stays where it was.
    void pinchZoomsAroundFingers_data()
    {
        QTest::addColumn<Pinch>("how");
        QTest::newRow("two fingers") << Pinch::Fingers;
        QTest::newRow("touchpad as Ctrl+wheel") << Pinch::TouchpadWheel;
        QTest::newRow("touchpad gesture") << Pinch::TouchpadGesture;
    }

    void pinchZoomsAroundFingers()
    {
        QFETCH(Pinch, how);
        ServedReader reader(TestPdf::numbered(12).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        QWidget *surface = pages->viewport();
        pages->goToPage(3);
        const QPointF centre(QPoint(surface->width() * 2 / 5, surface->height() * 3 / 10));
        const int page = 3;
        const QPointF before = spotOnPage(pages, page, centre);
        QVERIFY(before.x() > 0 && before.x() < 1 && before.y() > 0 && before.y() < 1);
        const qreal zoom = pages->zoom();

        switch (how) {
        case Pinch::Fingers: {
            QPointingDevice *device = QTest::createTouchDevice();
            const QPoint at = centre.toPoint();
            QTest::touchEvent(surface, device).press(0, at - QPoint(60, 0)).press(1, at + QPoint(60, 0));
            for (const int half : { 75, 90, 105, 120 }) {
                QTest::touchEvent(surface, device)
                    .move(0, at - QPoint(half, 0))
                    .move(1, at + QPoint(half, 0));
            }
            QTest::touchEvent(surface, device)
                .release(0, at - QPoint(120, 0))
                .release(1, at + QPoint(120, 0));
            break;
        }
        case Pinch::TouchpadWheel:
            // 2.0 = 1.25^(delta / 120), sent as many small deltas.
            for (int step = 0; step < 31; ++step) {
                QWheelEvent wheel(centre, surface->mapToGlobal(centre), {}, { 0, 12 }, Qt::NoButton,
                                  Qt::ControlModifier, Qt::NoScrollPhase, false);
                QApplication::sendEvent(surface, &wheel);
            }
            break;
        case Pinch::TouchpadGesture:
            for (int step = 0; step < 4; ++step) {
                QNativeGestureEvent gesture(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(),
                                            2, centre, centre, surface->mapToGlobal(centre),
                                            std::pow(2.0, 0.25) - 1, {});
                QApplication::sendEvent(surface, &gesture);
            }
            break;
        }
        QVERIFY2(std::abs(pages->zoom() / zoom - 2.0) < 0.05,
                 qPrintable(QString::number(pages->zoom() / zoom)));
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::Custom);
        const QPointF after = spotOnPage(pages, page, centre);
        // Scroll positions are whole pixels: each step may round half a pixel.
        const qreal tolerance = 0.01;
        QVERIFY2(std::abs(after.x() - before.x()) < tolerance && std::abs(after.y() - before.y()) < tolerance,
                 qPrintable(QStringLiteral("%1,%2 -> %3,%4")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(after.x())
                                .arg(after.y())));
    }

    // Two pinches one after the other: the second zooms by its own spread
    // from where its fingers came down, however the first one ended; the
    // pages never jump as it starts.
    void pinchAfterPinch_data()
    {
        QTest::addColumn<int>("half"); // the second pinch's fingers from its centre, at the start
        QTest::addColumn<QPoint>("moved"); // its centre from the first pinch's
        QTest::newRow("narrower, same place") << 40 << QPoint(0, 0);
        QTest::newRow("narrower, elsewhere") << 40 << QPoint(-150, 120);
        QTest::newRow("wider, elsewhere") << 130 << QPoint(100, -80);
    }

    void pinchAfterPinch()
    {
        QFETCH(int, half);
        QFETCH(QPoint, moved);
        ServedReader reader(TestPdf::numbered(12).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        pages->goToPage(3);
        auto *touch = pages->findChild<TouchNavigation *>();
        QWidget *surface = pages->viewport();
        QPointingDevice *device = QTest::createTouchDevice();
        const QPoint first(surface->width() / 2, surface->height() / 2);
        const int step = 10; // each finger, each move
        const auto pinch = [&](QPoint at, int from, int to) {
            QTest::touchEvent(surface, device).press(0, at - QPoint(from, 0)).press(1, at + QPoint(from, 0));
            for (int spread = from + step; spread <= to; spread += step) {
                QTest::touchEvent(surface, device)
                    .move(0, at - QPoint(spread, 0))
                    .move(1, at + QPoint(spread, 0));
            }
            QTest::touchEvent(surface, device).release(0, at - QPoint(to, 0)).release(1, at + QPoint(to, 0));
        };

        const qreal start = pages->zoom();
        pinch(first, 60, 90);
        const qreal zoom = pages->zoom();
        QVERIFY(std::abs(zoom / start - 1.5) < 0.01);
        QSignalSpy pinched(touch, &TouchNavigation::pinched);
        QSignalSpy panned(touch, &TouchNavigation::panned);
        pinch(first + moved, half, half + 3 * step);

        QVERIFY(!pinched.isEmpty());
        const qreal opening = pinched.first().first().toReal();
        QVERIFY2(std::abs(opening - qreal(half + step) / half) < 1e-9,
                 qPrintable(QStringLiteral("first factor %1").arg(opening)));
        for (const QList<QVariant> &pan : std::as_const(panned)) {
            const QPointF delta = pan.first().toPointF();
            QVERIFY2(std::hypot(delta.x(), delta.y()) <= step,
                     qPrintable(QStringLiteral("jumped by %1,%2").arg(delta.x()).arg(delta.y())));
        }
        QCOMPARE(pinched.size(), 3);
        const qreal expected = qreal(half + 3 * step) / half;
        QVERIFY2(std::abs(pages->zoom() / zoom - expected) < 0.01,
                 qPrintable(QStringLiteral("zoom grew %1 times").arg(pages->zoom() / zoom)));
    }
};

QTEST_MAIN(TestReaderBody)
#include "test_reader_body.moc"
