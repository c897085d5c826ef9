// The reader page driven like a reader would: opening, modes, failures,
// closing, pages, zoom, outline and search, against the scripted service.
#include "reader_window.h"
#include "screens/reading/reader/hint_strip.h"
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
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>

using namespace velira;
using namespace std::chrono_literals;

namespace {

template<typename T> T *child(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Runs openReader without waiting for it, reporting when it has ended.
struct OpenedReader
{
    std::shared_ptr<bool> ended = std::make_shared<bool>(false);

    OpenedReader(QWidget *context, PremiumApi &api, PremiumBook book)
    {
        [](QWidget *at, PremiumApi &client, PremiumBook chosen, std::shared_ptr<bool> flag) -> QCoro::Task<> {
            co_await openReader(at, client, std::move(chosen));
            *flag = true;
        }(context, api, std::move(book), ended);
    }
};

} // namespace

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
        auto *bar = new MessageBar(&shown.window, 60ms); // the production 4 s is checked below
        PremiumBook book = readableBook();
        book.available = available;
        book.pdfAvailable = pdfAvailable;

        const auto outcome = runTask(openReader(shown.base, service.api, book));
        QVERIFY(outcome.done && !outcome.error);
        QCOMPARE(shown.stack->depth(), 0);
        QVERIFY(bar->isShowing());
        QCOMPARE(bar->text(), message);
        QTRY_VERIFY(!bar->isShowing());
        QCOMPARE(service.server.receivedCount(), 0);
    }

    void refusalMessageLastsFourSeconds()
    {
        ReaderService service;
        ReaderWindow shown;
        PremiumBook book = readableBook();
        book.pdfAvailable = false;
        QVERIFY(runTask(openReader(shown.base, service.api, book)).done);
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
        QCOMPARE(shown.stack->depth(), 1);
        auto *screen = qobject_cast<PdfReaderScreen *>(shown.stack->top());
        QVERIFY(screen);
        QVERIFY(ReaderWindow::ready(screen));
        QVERIFY(!*opened.ended);

        screen->titleBar()->backButton()->click();
        QCOMPARE(shown.stack->depth(), 0);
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
        ServedReader reader(TestPdf::numbered(1).bytes(), readableBook(title), { 400, 700 });
        PdfReaderScreen *screen = reader.screen;
        auto *line = child<QLabel>(screen, "readerTitle");
        QTRY_VERIFY(line->width() > 0);
        QCOMPARE(line->text().endsWith(u'…'), cut);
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
        QPdfDocument *document = screen->body()->download().document();
        pages->goToPage(3);
        QCOMPARE(pages->currentPage(), 3);
        QCOMPARE(screen->hintStrip()->animationDuration(), 180);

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
        QCOMPARE(reader.service.server.receivedCount(), 1);
    }

    void failureKeepsThePageUsable_data() { failureRows(); }

    void failureKeepsThePageUsable()
    {
        QFETCH(ScriptedReply, reply);
        QFETCH(QString, message);
        ServedReader reader;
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(shown.stack->depth(), 0);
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
        QVERIFY(focus && screen->isAncestorOf(focus));
        if (how == 0) {
            screen->titleBar()->backButton()->click();
        } else {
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
        ServedReader reader(ReaderService::pdfReply(pdf).stalledAfter(pdf.size() / 3));
        QPointer<PdfReaderScreen> screen = reader.screen;
        auto *amount = child<QLabel>(screen, "readerAmount");
        QTRY_VERIFY(screen->body()->download().received() == pdf.size() / 3);
        QVERIFY(amount->isVisible());
        QCOMPARE(amount->text(), BookDownload::amountText(pdf.size() / 3, pdf.size()));

        screen->titleBar()->backButton()->click();
        QCOMPARE(reader.shown.stack->depth(), 0);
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
        QCOMPARE(pages->currentPage(), 0);
        QCOMPARE(ReaderWindow::pageText(screen), QStringLiteral("Página 1 de 12"));
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitWidth);
        QCOMPARE(pages->horizontalScrollBar()->maximum(), 0);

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
        const qreal fit = pages->zoom();
        QCOMPARE(pages->pageRectInView(0).width(), pages->viewport()->width() - 2 * PageLayout::margin);

        QTest::keyClick(pages, Qt::Key_Plus, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit * PageView::zoomStep));
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::Custom);
        QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit / PageView::zoomStep));
        QTest::keyClick(pages, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitWidth);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit));

        QWheelEvent wheel(QPointF(100, 100), pages->viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pages->viewport(), &wheel);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit * PageView::zoomStep));

        QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2,
                                  QPointF(100, 100), QPointF(100, 100), QPointF(100, 100), -0.5, QPointF());
        QApplication::sendEvent(pages->viewport(), &pinch);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit * PageView::zoomStep * 0.5));

        child<QToolButton>(screen, "readerFitPage")->click();
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitPage);
        const QRect page = pages->pageRectInView(pages->currentPage());
        QVERIFY(pages->viewport()->rect().contains(page));

        child<QToolButton>(screen, "readerFitWidth")->click();
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitWidth);
        QVERIFY(qFuzzyCompare(pages->zoom(), fit));
    }

    void outline()
    {
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        auto *toggle = child<QToolButton>(screen, "readerOutlineToggle");
        auto *tree = child<QTreeView>(screen, "readerOutline");
        QVERIFY(toggle->isVisible());
        QVERIFY(toggle->isChecked()); // a wide window opens with the outline shown
        QVERIFY(tree->isVisible());
        QCOMPARE(tree->model()->rowCount(), 3);
        const QModelIndex third = tree->model()->index(2, 0);
        QCOMPARE(third.data().toString(), QStringLiteral("Capitulo Tres"));
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(third).center());
        QCOMPARE(screen->body()->pages()->currentPage(), 9);
        // The line under the pages follows, from the outline's chapters.
        auto *progress = child<QLabel>(screen, "readerProgress");
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->text(), QStringLiteral("Faltam 2 páginas neste capítulo • 83 % do livro"));

        toggle->click();
        QVERIFY(!tree->isVisible());
    }

    // Escape in the page field or a side panel gives the keyboard back to
    // the pages; only an Escape on the pages closes the reader.
    void escapeLeavesFieldsAndPanelsFirst_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("page field") << QStringLiteral("readerPageField");
        QTest::newRow("outline") << QStringLiteral("readerOutline");
        QTest::newRow("thumbnails") << QStringLiteral("readerThumbnails");
    }

    void escapeLeavesFieldsAndPanelsFirst()
    {
        QFETCH(QString, place);
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        if (place == QStringLiteral("readerThumbnails")) {
            child<QToolButton>(screen, "readerThumbnailsToggle")->click();
        }
        auto *widget = screen->findChild<QWidget *>(place);
        QVERIFY(widget && widget->isVisible());
        widget->setFocus();
        QTRY_VERIFY(QApplication::focusWidget() == widget || widget->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(reader.shown.stack->depth(), 1);
        QCOMPARE(QApplication::focusWidget(), reader.pages());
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
        QVERIFY(screen->fullScreen());
        QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
        QVERIFY(!screen->titleBar()->isVisible());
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
        QVERIFY(!(window->windowState() & Qt::WindowFullScreen));
    }

    void noOutlineNoPanel()
    {
        ServedReader reader(TestPdf::numbered(3).bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        QVERIFY(!child<QToolButton>(screen, "readerOutlineToggle")->isVisible());
        QVERIFY(!child<QTreeView>(screen, "readerOutline")->isVisible());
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
        QTRY_COMPARE(count->text(), QStringLiteral("2 resultados"));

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
            QCOMPARE(search->current() >= 0, true);
            QCOMPARE(count->text(), step.count);
            const QRect mark = pages->markRectInView(search->hits().at(search->current()));
            QVERIFY(pages->viewport()->rect().contains(mark));
            QCOMPARE(pages->pageRectInView(step.page).contains(mark), true);
            QCOMPARE(pages->currentPage(), step.page);
        }

        // The hit is marked on its page once the page is drawn.
        const QRect mark = pages->markRectInView(search->hits().at(search->current()));
        QTRY_VERIFY(pages->renderedPages().contains(2));
        const QImage drawn = pages->viewport()->grab().toImage();
        QVERIFY2(orangeness(drawn, mark) > 30, "the current hit is not marked");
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
        for (int page = 0; page < 80; page += 7) {
            pages->goToPage(page);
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
        ServedReader reader;
        ReaderService &service = reader.service;
        service.serve(TestPdf::numbered(2).bytes());
        service.api.setToken(QStringLiteral("tok-leitura"));
        reader.open();
        QVERIFY(reader.ready());
        const QList<ReceivedRequest> received = service.server.received();
        QCOMPARE(received.size(), 1);
        const ReceivedRequest &request = received.first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, readerPath);
        QCOMPARE(request.urlQuery().queryItemValue(QStringLiteral("action")), QStringLiteral("read"));
        QCOMPARE(request.urlQuery().queryItemValue(QStringLiteral("book")), QStringLiteral("42"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-leitura"));
        QCOMPARE(request.header("X-VELIRA-App-Version"), QByteArray("0.7.1+13"));
        for (const auto &[name, value] : service.api.authHeaders()) {
            QCOMPARE(request.header(name), value);
        }
    }
};

QTEST_MAIN(TestReaderScreen)
#include "test_reader_screen.moc"
