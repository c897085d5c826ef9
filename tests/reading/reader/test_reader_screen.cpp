// The reader page driven like a reader would: opening, modes, failures,
// closing, pages, zoom, outline and search, against the scripted service.
#include "reader_window.h"
#include "screens/reading/reader/full_screen_bars.h"
#include "screens/reading/reader/hint_strip.h"
#include "screens/reading/reader/reader_toolbar.h"
#include "screens/reading/reader/open_reader.h"
#include "screens/reading/view/reader_look.h"
#include "task_runner.h"
#include "ui/message_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QNativeGestureEvent>
#include <QPdfDocument>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

using namespace velira;
using namespace std::chrono_literals;

namespace {

// Searches the whole tree under root and gives null when no child has both this object name and
// this type. The names are therefore part of what the tests rely on: a widget renamed in the
// reader must be renamed here.
template<typename T> T *child(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Runs openReader without waiting for it, reporting when it has ended.
struct OpenedReader
{
    // Shared with the coroutine, which may outlast this object: both hold the flag, so it can be
    // written whichever goes first.
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);

    // The part of openReader before its first wait runs at once, so the page is already on the
    // stack when the constructor returns. The task object is dropped and the coroutine goes on
    // without it. The window and the service are not copied, so they must outlast the coroutine;
    // the tests declare them before this object.
    OpenedReader(QWidget *context, PremiumApi &api, PremiumBook book)
    {
        // What the coroutine needs comes in as parameters, because those are kept in its frame.
        // Captures would live in the lambda object, a temporary that is gone after this statement
        // while the coroutine may still be waiting.
        [](QWidget *at, PremiumApi &client, PremiumBook chosen, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await openReader(at, client, std::move(chosen));
            *flag = true;
        }(context, api, std::move(book), ended);
    }
};

} // namespace

// Each test builds its own service and window. A plain QCOMPARE or QVERIFY straight after a click
// or key demands that the effect is immediate; the QTRY_ forms are for what needs the event loop,
// such as replies, drawing, animation and deletion. Exchanging one for the other changes what is
// tested.
class TestReaderScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refusals_data()
    {
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("pdfAvailable");
        QTest::addColumn<QString>("message");
        QTest::newRow("not released")
            << false << true << QStringLiteral("Adquira a obra para liberar a leitura.");
        QTest::newRow("file not ready")
            << true << false << QStringLiteral("O arquivo desta obra está em preparação editorial.");
        // When both are missing the release counts first: the reader is told to acquire the book,
        // not to wait for its file.
        QTest::newRow("neither") << false << false
                                 << QStringLiteral("Adquira a obra para liberar a leitura.");
    }

    void refusals()
    {
        QFETCH(bool, available);
        QFETCH(bool, pdfAvailable);
        QFETCH(QString, message);
        ReaderService service;
        ReaderWindow shown;
        // The bar has to exist before openReader is called, so that the message lands in it and
        // its 60 ms keep the wait for the disappearance short.
        auto *bar = new MessageBar(&shown.window, 60ms); // the production 4 s is checked below
        PremiumBook book = readableBook();
        book.available = available;
        book.pdfAvailable = pdfAvailable;

        const auto outcome = runTask(openReader(shown.base, service.api, book));
        // A refusal ends the task by itself, as there is no page whose closing it could wait for.
        QVERIFY(outcome.done && !outcome.error);
        QCOMPARE(shown.stack->depth(), 0);
        QVERIFY(bar->isShowing());
        QCOMPARE(bar->text(), message);
        QTRY_VERIFY(!bar->isShowing());
        // The refusal is decided from the book's two flags, without a request to the service.
        QCOMPARE(service.server.receivedCount(), 0);
    }

    void refusalMessageLastsFourSeconds()
    {
        ReaderService service;
        ReaderWindow shown;
        PremiumBook book = readableBook();
        book.pdfAvailable = false;
        QVERIFY(runTask(openReader(shown.base, service.api, book)).done);
        // No bar with a shorter time is put in place here, so the one found has the duration a
        // reader gets.
        MessageBar *bar = MessageBar::of(shown.base);
        QVERIFY(bar && bar->isShowing());
        QCOMPARE(bar->duration(), 4000ms);
    }

    void opensAboveAndEndsWhenClosed()
    {
        ReaderService service;
        service.serve(bookWithOutline().bytes());
        ReaderWindow shown;
        OpenedReader opened(shown.base, service.api, readableBook());
        // Nothing is waited for in between: the page has to be on the stack as soon as openReader
        // first gives up control.
        QCOMPARE(shown.stack->depth(), 1);
        auto *screen = qobject_cast<PdfReaderScreen *>(shown.stack->top());
        QVERIFY(screen);
        QVERIFY(ReaderWindow::ready(screen));
        // The task lasts as long as the page is open, even once the book is ready to read.
        QVERIFY(!*opened.ended);

        screen->titleBar()->backButton()->click();
        QCOMPARE(shown.stack->depth(), 0);
        // The stack is empty at once, but the waiting coroutine may need the event loop to resume,
        // hence the retry.
        QTRY_VERIFY(*opened.ended);
    }

    void titleLines_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Contos do Cerrado") << false;
        QTest::newRow("long") << QStringLiteral(
            "Uma história muito longa das horas que passam devagar sobre o jardim "
            "antigo da casa onde todos nasceram, contada em doze cadernos")
                              << true;
    }

    void titleLines()
    {
        QFETCH(QString, title);
        QFETCH(bool, cut);
        // At 400 units wide the long title has to be cut while the short one fits, which gives
        // each row its outcome.
        ServedReader reader(TestPdf::numbered(1).bytes(), readableBook(title), { 400, 700 });
        PdfReaderScreen *screen = reader.screen;
        auto *line = child<QLabel>(screen, "readerTitle");
        // Until the first layout the label has no width that the title could be cut to.
        QTRY_VERIFY(line->width() > 0);
        QCOMPARE(line->text().endsWith(u'…'), cut);
        // An uncut title equals the original and a cut one differs from it, so neither a needless
        // cut nor a missing one passes.
        QCOMPARE(line->text() == title, !cut);
        QVERIFY(line->fontMetrics().horizontalAdvance(line->text()) <= line->width());
        QVERIFY(line->font().bold());
        QCOMPARE(child<QLabel>(screen, "readerSubtitle")->text(), QStringLiteral("Leitor VELIRA protegido"));
        QVERIFY(child<QLabel>(screen, "readerSubtitle")->isVisible());
    }

    void modesFlipWithoutRefetching()
    {
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        // Kept so that the address can be compared after each flip: another pointer would mean
        // that the book had been loaded again.
        QPdfDocument *document = screen->body()->download().document();
        // Away from the first page, so that a view which started over would be noticed.
        pages->goToPage(3);
        QCOMPARE(pages->currentPage(), 3);
        QCOMPARE(screen->hintStrip()->animationDuration(), 180);

        // Each row is the state after one click: focus mode first, then light again. The colours
        // are ARGB, so 0xB3FFFFFF is white at 179/255, about 70 % opaque. Tooltip and icon stand
        // for the mode the next click leads to, not for the one in force.
        const struct
        {
            bool focus;
            QRgb page, strip, text;
            int height;
            QString tooltip, icon;
        } expected[] = {
            { true, 0xFF171513, 0xFF171513, 0xB3FFFFFF, 24, QStringLiteral("Modo claro"),
              QStringLiteral("light_mode_outline") },
            { false, 0xFF181818, 0xFF111111, 0xFFB6B0A4, 36, QStringLiteral("Modo foco"),
              QStringLiteral("dark_mode_outline") },
        };
        QCOMPARE(screen->modeButton()->toolTip(), QStringLiteral("Modo foco"));
        for (const auto &mode : expected) {
            screen->modeButton()->click();
            QCOMPARE(screen->focusMode(), mode.focus);
            // The animation must have begun with the click itself. The height is compared only
            // after it has ended, since on the way it may lie anywhere between the two values.
            QVERIFY(screen->hintStrip()->isAnimating());
            QTRY_VERIFY(!screen->hintStrip()->isAnimating());
            QCOMPARE(screen->pageColour().rgba(), mode.page);
            QCOMPARE(screen->hintStrip()->background().rgba(), mode.strip);
            QCOMPARE(screen->hintStrip()->textColour().rgba(), mode.text);
            QCOMPARE(screen->hintStrip()->height(), mode.height);
            QCOMPARE(screen->modeButton()->toolTip(), mode.tooltip);
            QCOMPARE(screen->modeButton()->accessibleName(), mode.tooltip);
            QCOMPARE(readerLook(mode.focus).modeIcon, mode.icon);
            QCOMPARE(screen->body()->download().document(), document);
            QCOMPARE(pages->currentPage(), 3);
        }
        // Opening the book made the one request; the two flips added none.
        QCOMPARE(reader.service.server.receivedCount(), 1);
    }

    // The rows come from a shared helper, which has to fill the columns "reply" and "message" that
    // the test fetches.
    void failureKeepsThePageUsable_data() { failureRows(); }

    void failureKeepsThePageUsable()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        ServedReader reader;
        // The replies are handed out in order: the failure to the first request, the good book to
        // the one that the retry makes.
        reader.service.server.scriptSequence(
            "GET", readerPath, { reply, ReaderService::pdfReply(TestPdf::numbered(3).bytes()) });
        PdfReaderScreen *screen = reader.open(failureLimits());
        QTRY_COMPARE(screen->body()->download().state(), BookDownload::State::Failed);
        auto *failure = child<QLabel>(screen, "readerFailureText");
        QVERIFY(failure->isVisible());
        QCOMPARE(failure->text(), message);

        // The title bar and the strip still work while the failure shows.
        screen->modeButton()->click();
        QVERIFY(screen->focusMode());
        QVERIFY(screen->hintStrip()->isVisible());
        QVERIFY(screen->titleBar()->backButton()->isEnabled());

        auto *retry = child<QPushButton>(screen, "readerRetry");
        QVERIFY(retry->isVisible());
        QCOMPARE(retry->text(), QStringLiteral("Tentar novamente"));
        retry->click();
        QVERIFY(reader.ready());
        // Exactly two: nothing was asked again before the button was clicked, and switching the
        // mode meanwhile asked for nothing either.
        QCOMPARE(reader.service.server.receivedCount(), 2);
        QCOMPARE(ReaderWindow::pageText(screen), QStringLiteral("Página 1 de 3"));

        screen->titleBar()->backButton()->click();
        QCOMPARE(reader.shown.stack->depth(), 0);
    }

    void openReaderEndsAfterAFailure()
    {
        ReaderService service;
        service.server.script("GET", readerPath,
                              ScriptedReply::json(401, R"({"message":"Sua sessão expirou."})"));
        ReaderWindow shown;
        OpenedReader opened(shown.base, service.api, readableBook());
        auto *screen = qobject_cast<PdfReaderScreen *>(shown.stack->top());
        QTRY_COMPARE(screen->body()->download().state(), BookDownload::State::Failed);
        // The key goes to whichever widget has the focus, so this also demands that the failed
        // page holds the keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(shown.stack->depth(), 0);
        // The task ends because the page was closed; that the book was never shown makes no
        // difference.
        QTRY_VERIFY(*opened.ended);
    }

    void backAndEscapeFromAFailure_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("back control") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("Alt+Left") << 2;
    }

    void backAndEscapeFromAFailure()
    {
        QFETCH(int, how);
        ServedReader reader(ScriptedReply::json(404, ""));
        PdfReaderScreen *screen = reader.screen;
        QTRY_COMPARE(screen->body()->download().state(), BookDownload::State::Failed);
        QWidget *focus = QApplication::focusWidget();
        // Checked first because the keys below are sent to this widget; with the focus outside the
        // page they would say nothing about the reader.
        QVERIFY(focus && screen->isAncestorOf(focus));
        if (how == 0) {
            screen->titleBar()->backButton()->click();
        } else {
            // In the Escape row Left comes without Alt, which is not the closing key, and the
            // Escape after it closes. In the Alt+Left row this one press does it.
            QTest::keyClick(focus, Qt::Key_Left, how == 2 ? Qt::AltModifier : Qt::NoModifier);
            if (how == 1) {
                QTest::keyClick(focus, Qt::Key_Escape);
            }
        }
        QCOMPARE(reader.shown.stack->depth(), 0);
    }

    void closingDuringTheDownloadAbortsIt()
    {
        const QByteArray pdf = TestPdf::numbered(30).bytes();
        // The server sends a third of the file and then holds back, so the download is sure to be
        // under way when the page is closed, however fast the machine.
        ServedReader reader(ReaderService::pdfReply(pdf).stalledAfter(pdf.size() / 3));
        // Turns null when the screen is deleted, which is how the test can see the deletion
        // without touching a dead object.
        QPointer<PdfReaderScreen> screen = reader.screen;
        auto *amount = child<QLabel>(screen, "readerAmount");
        // The same integer division as in the script above, so both round down alike and the
        // amounts can be compared exactly.
        QTRY_VERIFY(screen->body()->download().received() == pdf.size() / 3);
        QVERIFY(amount->isVisible());
        QCOMPARE(amount->text(), BookDownload::amountText(pdf.size() / 3, pdf.size()));

        screen->titleBar()->backButton()->click();
        QCOMPARE(reader.shown.stack->depth(), 0);
        // Seen from the server's side: the connection is dropped and does not run on behind a
        // closed page.
        QVERIFY(reader.service.server.waitForHangUps(1));
        QTRY_VERIFY(screen.isNull());
        QCOMPARE(reader.service.server.receivedCount(), 1);
    }

    void keyboardNavigation()
    {
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        // currentPage() counts from 0 and the text from 1, so index 0 is read as "Página 1 de 12".
        QCOMPARE(pages->currentPage(), 0);
        QCOMPARE(ReaderWindow::pageText(screen), QStringLiteral("Página 1 de 12"));
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitWidth);
        // A page fitted to the width leaves nothing to scroll sideways.
        QCOMPARE(pages->horizontalScrollBar()->maximum(), 0);

        // Played in order, each step from where the last one ended: End to 11, Home to 0, Right
        // twice to 2, Left back to 1.
        const struct
        {
            Qt::Key key;
            int page;
        } steps[] = { { Qt::Key_End, 11 },
                      { Qt::Key_Home, 0 },
                      { Qt::Key_Right, 1 },
                      { Qt::Key_Right, 2 },
                      { Qt::Key_Left, 1 } };
        for (const auto &step : steps) {
            QTest::keyClick(pages, step.key);
            QCOMPARE(pages->currentPage(), step.page);
        }
        QCOMPARE(ReaderWindow::pageText(screen), QStringLiteral("Página 2 de 12"));

        // Only the direction is asked for, not the distance. The keys start on the second page of
        // twelve, so there is room to move down, and the upward keys after them have room to go
        // back.
        for (const Qt::Key key : { Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Down }) {
            const int before = pages->verticalScrollBar()->value();
            QTest::keyClick(pages, key);
            QVERIFY2(pages->verticalScrollBar()->value() > before, qPrintable(QKeySequence(key).toString()));
        }
        for (const Qt::Key key : { Qt::Key_PageUp, Qt::Key_Up }) {
            const int before = pages->verticalScrollBar()->value();
            QTest::keyClick(pages, key);
            QVERIFY(pages->verticalScrollBar()->value() < before);
        }

        auto *field = child<QSpinBox>(screen, "readerPageField");
        field->setFocus();
        // Selected so that the 7 replaces the number already there; typed beside it, the digits
        // would make a different page number.
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("7"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(pages->currentPage(), 6);
        QCOMPARE(ReaderWindow::pageText(screen), QStringLiteral("Página 7 de 12"));
    }

    void zoom()
    {
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        // Measured here because the fit depends on the size of the viewport; the zooms expected
        // below are worked out from it.
        const qreal fit = pages->zoom();
        QCOMPARE(pages->pageRectInView(0).width(), pages->viewport()->width() - 2 * PageLayout::margin);

        QTest::keyClick(pages, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit * PageView::zoomStep));
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::Custom);
        // Two presses down after one up: fit × step ÷ step ÷ step leaves the zoom one step below
        // the fit. qFuzzyCompare allows for the rounding picked up on the way.
        QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit / PageView::zoomStep));
        QTest::keyClick(pages, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitWidth);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit));

        // An angle of 120 is one notch of an ordinary wheel, and with Ctrl held it must count as
        // one zoom step. Ctrl+0 has just restored the fit, so the result is fit × step.
        QWheelEvent wheel(QPointF(100, 100), pages->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pages->viewport(), &wheel);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit * PageView::zoomStep));

        // The gesture carries a change and not a factor: -0.5 means 1 - 0.5, so half the zoom that
        // the wheel left behind.
        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                  QPointF(100, 100), QPointF(100, 100), QPointF(100, 100), -0.5, QPointF());
        QApplication::sendEvent(pages->viewport(), &pinch);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit * PageView::zoomStep * 0.5));

        child<QToolButton>(screen, "readerFitPage")->click();
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitPage);
        // Fitting the page must bring the whole of it into view, in height as well as in width.
        const QRect page = pages->pageRectInView(pages->currentPage());
        QVERIFY(pages->viewport()->rect().contains(page));

        child<QToolButton>(screen, "readerFitWidth")->click();
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitWidth);
        // The same figure as at the start: the zooms in between have left nothing behind in the
        // fit.
        QVERIFY(qFuzzyCompare(pages->zoom(), fit));
    }

    void outline()
    {
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        auto *toggle = child<QToolButton>(screen, "readerOutlineToggle");
        auto *tree = child<QTreeView>(screen, "readerOutline");
        QTRY_VERIFY(toggle->isVisible()); // read once page 1 is drawn
        QVERIFY(toggle->isChecked()); // a wide window opens with the outline shown
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->model()->rowCount(), 3);
        const QModelIndex third = tree->model()->index(2, 0);
        QCOMPARE(third.data().toString(), QStringLiteral("Capitulo Tres"));
        // The click goes to the viewport, where a tree view receives its mouse events and whose
        // coordinates visualRect() gives.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(third).center());
        QCOMPARE(screen->body()->pages()->currentPage(), 9);
        // The line under the pages follows, from the outline's chapters.
        auto *progress = child<QLabel>(screen, "readerProgress");
        QVERIFY(progress->isVisible());
        // Index 9 is page 10 of 12, so two pages remain in the last chapter, and 10 ÷ 12 gives 83
        // %.
        QCOMPARE(progress->text(), QStringLiteral("Faltam 2 páginas neste capítulo • 83 % do livro"));

        toggle->click();
        QVERIFY(!tree->isVisible());
    }

    // Escape in the page field or a side panel gives the keyboard back to
    // the pages; only an Escape on the pages closes the reader.
    // One Escape does one thing, the innermost: in the search's field it
    // closes the search (full screen or not), in the page field or a side
    // panel it gives the keyboard back to the pages; then full screen goes,
    // and only an Escape on the pages closes the reader.
    void escapeLeavesFieldsAndPanelsFirst_data()
    {
        // The object name of the widget that gets the keyboard before Escape is pressed.
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("page field") << QStringLiteral("readerPageField") << false;
        QTest::newRow("outline") << QStringLiteral("readerOutline") << false;
        QTest::newRow("thumbnails") << QStringLiteral("readerThumbnails") << false;
        QTest::newRow("search field") << QStringLiteral("readerSearchField") << false;
        QTest::newRow("search field, full screen") << QStringLiteral("readerSearchField") << true;
        QTest::newRow("page field, full screen") << QStringLiteral("readerPageField") << true;
    }

    void escapeLeavesFieldsAndPanelsFirst()
    {
        QFETCH(QString, place);
        QFETCH(bool, fullScreen);
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        // Full screen comes first, so that the search is opened and the field reached while it is
        // already on.
        if (fullScreen) {
            QTest::keyClick(reader.pages(), Qt::Key_F11);
            QVERIFY(screen->fullScreen());
        }
        if (place == QStringLiteral("readerThumbnails")) {
            child<QToolButton>(screen, "readerThumbnailsToggle")->click();
        }
        auto *searchBar = screen->findChild<QWidget *>(QStringLiteral("readerSearchBar"));
        if (place == QStringLiteral("readerSearchField")) {
            QTest::keyClick(reader.pages(), Qt::Key_F, Qt::ControlModifier);
            QVERIFY(searchBar->isVisible());
        }
        // Looked up as a plain QWidget because the places are of different classes.
        auto *widget = screen->findChild<QWidget *>(place);
        QVERIFY(widget);
        QTRY_VERIFY(widget->isVisible()); // the outline comes once page 1 is drawn
        widget->setFocus();
        // The focus may also settle on a child of the place; the Escape is then sent to whichever
        // widget has it.
        QTRY_VERIFY(QApplication::focusWidget() == widget || widget->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The first Escape does one thing: the reader is still open, full screen is as it was, and
        // the pages have the keyboard with no search bar showing.
        QCOMPARE(reader.shown.stack->depth(), 1);
        QCOMPARE(QApplication::focusWidget(), reader.pages());
        QCOMPARE(screen->fullScreen(), fullScreen);
        QVERIFY(searchBar->isHidden());
        // In full screen the second Escape is spent on leaving it, so the third closes the reader;
        // in the other rows the second one does.
        if (fullScreen) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!screen->fullScreen());
            QCOMPARE(reader.shown.stack->depth(), 1);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(reader.shown.stack->depth(), 0);
    }

    // F11 fills the screen with the book and keeps the page keys; Escape
    // leaves full screen and keeps the reader open, a second one closes it.
    void fullScreen()
    {
        ServedReader reader(TestPdf::numbered(6).bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        QWidget *window = screen->window();
        QVERIFY(!window->isFullScreen());
        QCOMPARE(screen->fullScreenButton()->toolTip(), QStringLiteral("Tela cheia (F11)"));
        QTest::keyClick(pages, Qt::Key_F11);
        // The screen's own flag turns with the key, while the window's state is up to the window
        // system and has to be waited for.
        QVERIFY(screen->fullScreen());
        QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
        QVERIFY(!screen->titleBar()->isVisible());
        // With the title bar gone, the strip has to say which key leads out.
        QVERIFY(screen->hintStrip()->label()->text().contains(QStringLiteral("Esc")));
        QCOMPARE(screen->fullScreenButton()->accessibleName(), QStringLiteral("Sair da tela cheia (F11 ou Esc)"));
        QTest::keyClick(pages, Qt::Key_Right);
        QCOMPARE(pages->currentPage(), 1);

        QTest::keyClick(pages, Qt::Key_Escape);
        QVERIFY(!screen->fullScreen());
        QTRY_VERIFY(!(window->windowState() & Qt::WindowFullScreen));
        QVERIFY(screen->titleBar()->isVisible());
        QCOMPARE(reader.shown.stack->depth(), 1);

        // The toolbar's button does the same; closing from full screen
        // gives the window back as it was.
        screen->fullScreenButton()->click();
        QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
        screen->fullScreenButton()->click();
        QTRY_VERIFY(!(window->windowState() & Qt::WindowFullScreen));
        QTest::keyClick(pages, Qt::Key_F11);
        QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
        screen->titleBar()->backButton()->click();
        QCOMPARE(reader.shown.stack->depth(), 0);
        // Not waited for: the window must have its old state back by the time the click on the
        // back control returns.
        QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
    }

    // Leaving full screen gives the window back the state it had before,
    // whichever way it is left: a maximised window is maximised again.
    void fullScreenGivesBackTheWindowsState_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::addColumn<QString>("leave");
        // Two window states times five ways out make ten rows, each named after its pair, such as
        // "maximised, Esc".
        for (const bool maximised : { true, false }) {
            for (const QString &leave :
                 { u"Esc"_qs, u"F11"_qs, u"the toolbar's button"_qs, u"the back control"_qs, u"Alt+Left"_qs })
                QTest::addRow("%s, %s", maximised ? "maximised" : "normal", qPrintable(leave))
                    << maximised << leave;
        }
    }

    void fullScreenGivesBackTheWindowsState()
    {
        QFETCH(bool, maximised);
        QFETCH(QString, leave);
        ServedReader reader(TestPdf::numbered(3).bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        QWidget *window = screen->window();
        if (maximised)
            window->showMaximized();
        // F11 may come only after the maximising has taken hold, or there would be another state
        // to give back. In the normal rows this passes at once.
        QTRY_COMPARE(window->isMaximized(), maximised);
        QTest::keyClick(pages, Qt::Key_F11);
        QTRY_VERIFY(window->isFullScreen());
        if (leave == u"Esc")
            QTest::keyClick(pages, Qt::Key_Escape);
        else if (leave == u"F11")
            QTest::keyClick(pages, Qt::Key_F11);
        else if (leave == u"the toolbar's button")
            screen->fullScreenButton()->click();
        else if (leave == u"Alt+Left")
            QTest::keyClick(pages, Qt::Key_Left, Qt::AltModifier);
        else
            screen->titleBar()->backButton()->click();
        QTRY_VERIFY(!window->isFullScreen());
        QCOMPARE(window->isMaximized(), maximised);
        // The back control and Alt+Left close the reader straight from full screen; the other
        // three ways leave it open.
        const bool closes = leave == u"the back control" || leave == u"Alt+Left";
        QCOMPARE(reader.shown.stack->depth(), closes ? 0 : 1);
    }

    // In full screen the page has the screen: the bars show on entering it,
    // hide after a moment without input, and show again over the page (which
    // stays where it is) when the pointer reaches the top of the screen or a
    // key is pressed; while the keyboard is in them they stay.
    void fullScreenBars_data()
    {
        QTest::addColumn<QString>("reveal");
        QTest::newRow("pointer at the top") << QStringLiteral("pointer");
        QTest::newRow("a key") << QStringLiteral("key");
    }

    void fullScreenBars()
    {
        QFETCH(QString, reveal);
        ServedReader reader(TestPdf::numbered(6).bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        FullScreenBars *bars = screen->fullScreenBars();
        // The real delay is checked before it is shortened, so that the waits below take about 30
        // ms and not 2.5 s each.
        QCOMPARE(bars->hideAfter(), 2500ms);
        bars->setHideAfter(30ms);
        QWidget *toolbar = screen->body()->toolbar();
        QWidget *strip = screen->hintStrip();
        auto *progress = child<QLabel>(screen, "readerProgress");

        QTest::keyClick(pages, Qt::Key_F11);
        QVERIFY(screen->fullScreen());
        QVERIFY(toolbar->isVisible() && strip->isVisible()); // a moment, to say how to leave
        QCOMPARE(strip->mapTo(screen, QPoint(0, 0)), QPoint(0, 0));
        // The strip has the top edge, and the toolbar must begin no higher than the strip's lower
        // edge, so neither covers the other.
        QVERIFY(toolbar->mapTo(screen, QPoint(0, 0)).y() >= strip->height());
        QTRY_VERIFY(!toolbar->isVisible());
        QVERIFY(!strip->isVisible() && !progress->isVisible());
        // Hidden bars give up their room: the view starts in the screen's corner and has its full
        // height.
        QCOMPARE(pages->mapTo(screen, QPoint(0, 0)), QPoint(0, 0));
        QCOMPARE(pages->height(), screen->height());
        // Taken while the bars are hidden, to be compared once they are back: they lie over the
        // page and must not push or scale it.
        const QRect page = pages->pageRectInView(pages->currentPage());

        // The pointer elsewhere shows nothing.
        QTest::mouseMove(pages->viewport(), QPoint(100, 300));
        QVERIFY(!toolbar->isVisible());
        // Height 0 of the screen is its top edge, mapped into the viewport because the pointer is
        // moved there. The other row presses Shift alone, a key that turns no page, so the page's
        // place can still be compared.
        if (reveal == QLatin1String("pointer"))
            QTest::mouseMove(pages->viewport(), pages->viewport()->mapFrom(screen, QPoint(300, 0)));
        else
            QTest::keyClick(pages, Qt::Key_Shift);
        QVERIFY(toolbar->isVisible() && strip->isVisible() && progress->isVisible());
        QCOMPARE(pages->pageRectInView(pages->currentPage()), page); // over the page, which stays
        QCOMPARE(pages->height(), screen->height());
        QTRY_VERIFY(!toolbar->isVisible());

        // The keyboard in the search's field keeps them.
        QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
        auto *field = child<QLineEdit>(screen, "readerSearchField");
        QVERIFY(field->isVisible() && field->hasFocus());
        // Waiting for the hiding timer itself proves that the moment to hide came and was passed
        // over. A fixed pause could end before the timer had fired and would then prove nothing.
        QSignalSpy checks(bars->findChild<QTimer *>(QStringLiteral("fullScreenBarsHide")), &QTimer::timeout);
        QVERIFY(checks.wait());
        QVERIFY(toolbar->isVisible() && field->isVisible());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(screen->fullScreen());
        // Once Escape has closed the search, the keyboard no longer holds the bars and they hide
        // as before, still in full screen.
        QTRY_VERIFY(!toolbar->isVisible());

        // Out of full screen every bar is back in its place.
        QTest::keyClick(pages, Qt::Key_F11);
        QVERIFY(!screen->fullScreen());
        QVERIFY(toolbar->isVisible() && strip->isVisible() && progress->isVisible());
        // Out of full screen the bars take up room again: the pages begin at or below the
        // toolbar's lower edge and no longer lie under it.
        QVERIFY(pages->mapTo(screen, QPoint(0, 0)).y() >= toolbar->mapTo(screen, QPoint(0, toolbar->height())).y());
        QVERIFY(screen->titleBar()->isVisible());
    }

    void noOutlineNoPanel()
    {
        ServedReader reader(TestPdf::numbered(3).bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        // Waited for first, because a switch that is hidden before the outline has been read would
        // say nothing about a book without one.
        QTRY_VERIFY(screen->body()->outlineRead());
        QVERIFY(!child<QToolButton>(screen, "readerOutlineToggle")->isVisible());
        QVERIFY(!child<QTreeView>(screen, "readerOutline")->isVisible());
        // Page 1 of 3 is 33 %. With no chapters to count in, the part about the pages left is not
        // there.
        QCOMPARE(child<QLabel>(screen, "readerProgress")->text(), QStringLiteral("33 % do livro"));
    }

    void search()
    {
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        auto *field = child<QLineEdit>(screen, "readerSearchField");
        auto *count = child<QLabel>(screen, "readerSearchCount");
        BookSearch *search = screen->body()->search();
        QVERIFY(!field->isVisible());

        QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(field->isVisible());
        QCOMPARE(QApplication::focusWidget(), field);
        QTest::keyClicks(field, QStringLiteral("agulha"));
        // Waited for, as the hits need not be there yet when the last letter has been typed.
        QTRY_COMPARE(count->text(), QStringLiteral("2 resultados"));

        // The word is found on indexes 2 and 8. Return goes to 2, to 8, then over the end back to
        // 2; Shift+Return goes back over the beginning to 8, then to 2. Only the two steps that
        // wrap around say so before the count.
        const struct
        {
            Qt::KeyboardModifiers modifiers;
            int page;
            QString count;
        } steps[] = { { Qt::NoModifier, 2, QStringLiteral("1 de 2") },
                      { Qt::NoModifier, 8, QStringLiteral("2 de 2") },
                      { Qt::NoModifier, 2, QStringLiteral("Fim do livro: de volta ao início • 1 de 2") },
                      { Qt::ShiftModifier, 8, QStringLiteral("Início do livro: de volta ao fim • 2 de 2") },
                      { Qt::ShiftModifier, 2, QStringLiteral("1 de 2") } };
        for (const auto &step : steps) {
            QTest::keyClick(field, Qt::Key_Return, step.modifiers);
            // A negative current hit would be no valid index into hits() just below.
            QCOMPARE(search->current() >= 0, true);
            QCOMPARE(count->text(), step.count);
            const QRect mark = pages->markRectInView(search->hits().at(search->current()));
            QVERIFY(pages->viewport()->rect().contains(mark));
            QCOMPARE(pages->pageRectInView(step.page).contains(mark), true);
            QCOMPARE(pages->currentPage(), step.page);
        }

        // The hit is marked on its page once the page is drawn.
        const QRect mark = pages->markRectInView(search->hits().at(search->current()));
        // Index 2 is where the last step ended; its picture must be there before the view is
        // grabbed and its colours are measured.
        QTRY_VERIFY(pages->renderedPages().contains(2));
        const QImage drawn = pages->viewport()->grab().toImage();
        QVERIFY2(orangeness(drawn, mark) > 30, "the current hit is not marked");
        // A patch of the same size, three mark heights lower on the page, for comparison. Without
        // it an orange tint over everything would pass as a marked hit.
        const QRect plain = mark.translated(0, mark.height() * 3);
        QVERIFY(orangeness(drawn, plain) < 10);

        // Escape closes the search first, then the reader.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
        QCOMPARE(reader.shown.stack->depth(), 1);
        QTest::keyClick(pages, Qt::Key_Escape);
        QCOMPARE(reader.shown.stack->depth(), 0);
    }

    void renderingStaysNearTheView()
    {
        ServedReader reader(TestPdf::numbered(80).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        QTRY_VERIFY(pages->renderedPages().contains(0));
        // The stops are 0, 7, 14 and so on to 77. The stride is longer than the 4 pages allowed on
        // either side, so the page of the last stop must have been let go: at stop 7, page 0 lies
        // 7 away and would fail.
        for (int page = 0; page < 80; page += 7) {
            pages->goToPage(page);
            // Waited for first, so that the list is judged after the view has caught up with the
            // jump.
            QTRY_VERIFY(pages->renderedPages().contains(page));
            for (const int kept : pages->renderedPages()) {
                QVERIFY2(std::abs(kept - page) <= 4,
                         qPrintable(QStringLiteral("page %1 kept at %2").arg(kept).arg(page)));
            }
        }
    }

    // The screen asks for the book itself, with the session's headers.
    void asksWithTheSession()
    {
        // Made without opening the reader, so that the book and the token are both in place before
        // the request goes out.
        ServedReader reader;
        ReaderService &service = reader.service;
        service.serve(TestPdf::numbered(2).bytes());
        service.api.setToken(QStringLiteral("tok-leitura"));
        reader.open();
        QVERIFY(reader.ready());
        const QList<ReceivedRequest> received = service.server.received();
        // Also guards the next line, as first() needs a list that is not empty.
        QCOMPARE(received.size(), 1);
        const ReceivedRequest &request = received.first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, readerPath);
        QCOMPARE(request.urlQuery().queryItemValue(QStringLiteral("action")), QStringLiteral("read"));
        QCOMPARE(request.urlQuery().queryItemValue(QStringLiteral("book")), QStringLiteral("42"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-leitura"));
        QCOMPARE(request.header("X-VELIRA-App-Version"), QByteArray("0.7.1+13"));
        // Whatever headers the session gives must arrive unchanged, including those not named
        // above.
        for (const auto &[name, value] : service.api.authHeaders()) {
            QCOMPARE(request.header(name), value);
        }
    }
};

// Makes the QApplication that widgets need and runs the test slots, those with a _data partner
// once for each of its rows. The class has Q_OBJECT inside a .cpp file, so moc's result must be
// included here, after the class.
QTEST_MAIN(TestReaderScreen)
#include "test_reader_screen.moc"
