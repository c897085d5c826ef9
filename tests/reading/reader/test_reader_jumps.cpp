// Going back and forward across the reader's jumps, in the real reader: every
// kind of jump is kept, Alt+Left and the mouse's side buttons go back and
// forward to the very place left, the offer back stands until the reader
// moves on by hand, Escape never closes the book, and the place a book was
// left at is offered when it is opened again in the same run.
#include "reader_window.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/book_search.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/reader/reader_jumps.h"
#include "screens/reading/reader/reader_toolbar.h"
#include "screens/reading/view/thumbnail_panel.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>

using namespace velira;

namespace {

void jumpBy(const QString &how, PdfReaderScreen *screen)
{
    ReaderBody *body = screen->body();
    PageView *pages = body->pages();
    if (how == u"page field") {
        auto *field = screen->findChild<QSpinBox *>(QStringLiteral("readerPageField"));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("9"));
        QTest::keyClick(field, Qt::Key_Return);
    } else if (how == u"outline") {
        auto *outline = screen->findChild<QTreeView *>(QStringLiteral("readerOutline"));
        body->toolbar()->outlineToggle()->setChecked(true);
        QTRY_VERIFY(outline->model()->rowCount() == 3); // read after the first page
        outline->setFocus();
        outline->setCurrentIndex(outline->model()->index(2, 0));
        QTest::keyClick(outline, Qt::Key_Return);
    } else if (how == u"thumbnail") {
        body->toolbar()->thumbnailsToggle()->setChecked(true);
        ThumbnailPanel *thumbnails = body->thumbnails();
        thumbnails->setFocus();
        thumbnails->setCurrentIndex(thumbnails->model()->index(6, 0));
        QTest::keyClick(thumbnails, Qt::Key_Space);
    } else if (how == u"Home" || how == u"End") {
        pages->setFocus();
        QTest::keyClick(pages, how == u"Home" ? Qt::Key_Home : Qt::Key_End);
    } else if (how == u"search step") {
        body->openSearch();
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
        QTest::keyClicks(field, QStringLiteral("agulha"));
        QTRY_VERIFY(body->search()->isComplete());
        QTest::keyClick(field, Qt::Key_Return);
    }
}

} // namespace

class TestReaderJumps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void goesBackAndForwardAcrossEveryJump_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("target");
        QTest::newRow("page field") << u"page field"_qs << 8;
        QTest::newRow("outline") << u"outline"_qs << 9;
        QTest::newRow("thumbnail") << u"thumbnail"_qs << 6;
        QTest::newRow("Home") << u"Home"_qs << 0;
        QTest::newRow("End") << u"End"_qs << 11;
        QTest::newRow("search step") << u"search step"_qs << 8;
    }

    void goesBackAndForwardAcrossEveryJump()
    {
        QFETCH(QString, how);
        QFETCH(int, target);
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        QPushButton *offer = screen->body()->jumps()->backOffer();
        // Read a third down page 4.
        pages->goToSpot(3, pages->pagePointSize(3).height() / 3);
        QTRY_COMPARE(pages->currentPage(), 3);
        const auto left = pages->topOfView();
        QCOMPARE(left.first, 3);
        QVERIFY(!offer->isVisible());

        jumpBy(how, screen);
        QTRY_COMPARE(pages->currentPage(), target);
        QTRY_VERIFY(offer->isVisible());
        QCOMPARE(offer->text(), QStringLiteral("Voltar à página 4"));

        // Alt+Left wherever the keyboard is: back to the very place left.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(pages->currentPage(), 3);
        // The same spot of the page at the top, whatever the panels opened
        // meanwhile did to the pages' width.
        QCOMPARE(pages->topOfView().first, left.first);
        QVERIFY2(std::abs(pages->topOfView().second - left.second) < 2,
                 qPrintable(QStringLiteral("%1 points down, not %2").arg(pages->topOfView().second).arg(left.second)));
        QCOMPARE(reader.shown.stack->depth(), 1);
        QVERIFY(!offer->isVisible());
        // Alt+Right, and the mouse's side buttons alike.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(pages->currentPage(), target);
        QTest::mouseClick(pages->viewport(), Qt::BackButton);
        QCOMPARE(pages->currentPage(), 3);
        QTest::mouseClick(pages->viewport(), Qt::ForwardButton);
        QCOMPARE(pages->currentPage(), target);
        QCOMPARE(reader.shown.stack->depth(), 1);
    }

    // The offer back leads back; it goes once the reader turns a page.
    void offerBackStandsUntilTheReaderMovesOn()
    {
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        PageNavigator *navigator = reader.screen->body()->book()->navigator();
        QPushButton *offer = reader.screen->body()->jumps()->backOffer();
        pages->goToPage(2);
        navigator->jump(7);
        QTRY_COMPARE(pages->currentPage(), 7);
        QVERIFY(offer->isVisible());
        QTest::mouseClick(offer, Qt::LeftButton);
        QCOMPARE(pages->currentPage(), 2);
        QVERIFY(!offer->isVisible());
        QVERIFY(pages->hasFocus());

        navigator->jump(7);
        QVERIFY(offer->isVisible());
        pages->setFocus();
        QTest::keyClick(pages, Qt::Key_Right);
        QCOMPARE(pages->currentPage(), 8);
        QVERIFY(!offer->isVisible());
        // Going back still works after moving on.
        QTest::keyClick(pages, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(pages->currentPage(), 2);
    }

    // Escape closes the search, the panels and full screen, one at a time,
    // and never the book; Alt+Left closes the reader only when there is
    // nowhere to go back to, as the title bar's back control does.
    void escapeNeverClosesTheBook()
    {
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        reader.screen->body()->openSearch();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!reader.screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"))->isVisible());
        for (int times = 0; times < 3; ++times)
            QTest::keyClick(pages, Qt::Key_Escape);
        QCOMPARE(reader.shown.stack->depth(), 1);
        QTest::mouseClick(pages->viewport(), Qt::BackButton);
        QTRY_COMPARE(reader.shown.stack->depth(), 0);

        reader.open();
        QVERIFY(reader.ready());
        reader.screen->body()->book()->navigator()->jump(5);
        QTest::keyClick(reader.pages(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(reader.shown.stack->depth(), 1);
        QCOMPARE(reader.pages()->currentPage(), 0);
        QTest::keyClick(reader.pages(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(reader.shown.stack->depth(), 0);
    }

    // The window names the book while it is open.
    void windowNamesTheBook()
    {
        ServedReader reader;
        reader.shown.window.setWindowTitle(QStringLiteral("VELIRA Leitor"));
        reader.service.serve(bookWithOutline().bytes());
        reader.open({}, readableBook(QStringLiteral("Dom Casmurro")));
        QVERIFY(reader.ready());
        QCOMPARE(reader.shown.window.windowTitle(), QStringLiteral("Dom Casmurro — VELIRA Leitor"));
        QTest::keyClick(reader.pages(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(reader.shown.stack->depth(), 0);
        QTRY_COMPARE(reader.shown.window.windowTitle(), QStringLiteral("VELIRA Leitor"));
    }

    // Opened again in the run, the book starts at its first page and offers
    // the place it was left at, until taken or the reader moves.
    void offersThePlaceReadEarlier_data()
    {
        QTest::addColumn<bool>("take");
        QTest::newRow("taken") << true;
        QTest::newRow("moved on") << false;
    }

    void offersThePlaceReadEarlier()
    {
        QFETCH(bool, take);
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        QVERIFY(!reader.screen->body()->jumps()->continueOffer()->isVisible());
        reader.pages()->goToSpot(7, 100);
        QTRY_COMPARE(reader.pages()->currentPage(), 7);
        const int left = reader.pages()->verticalScrollBar()->value();
        QCoreApplication::processEvents();
        QTest::keyClick(reader.pages(), Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(reader.shown.stack->depth(), 0);

        reader.open();
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        QPushButton *offer = reader.screen->body()->jumps()->continueOffer();
        QCOMPARE(pages->currentPage(), 0);
        QTRY_VERIFY(offer->isVisible());
        QCOMPARE(offer->text(), QStringLiteral("Continuar da página 8"));
        if (take) {
            QTest::mouseClick(offer, Qt::LeftButton);
            QCOMPARE(pages->currentPage(), 7);
            QVERIFY(std::abs(pages->verticalScrollBar()->value() - left) <= 1);
            // A jump like any: back returns to the first page.
            QTest::keyClick(pages, Qt::Key_Left, Qt::AltModifier);
            QCOMPARE(pages->currentPage(), 0);
        } else {
            QTest::keyClick(pages, Qt::Key_Right);
            QCOMPARE(pages->currentPage(), 1);
        }
        QVERIFY(!offer->isVisible());
    }
};

QTEST_MAIN(TestReaderJumps)
#include "test_reader_jumps.moc"
