// Opening a book: page 1 comes first, the outline after it; and a closed
// reader lets go of its book whatever it was doing.
#include "reader_window.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/reader/reading_progress.h"

#include <QAbstractButton>
#include <QLabel>
#include <QToolButton>
#include <QTreeView>

#include <memory>

using namespace velira;

// Opens a book with an outline in a real reader and checks two orders of events. The first test
// records what the screen shows at the first sharp paint of page 0, then compares it with the
// state once the outline has been read. The second keeps only a weak pointer to the book, leaves
// the reader at one of three moments and waits for the pointer to expire.
class TestReaderOpening : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outlineComesAfterPageOne_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shown");
        QTest::newRow("wide window: the outline is shown") << QSize(1280, 800) << true;
        QTest::newRow("narrow window: only its switch") << QSize(800, 700) << false;
    }

    void outlineComesAfterPageOne()
    {
        QFETCH(QSize, size);
        QFETCH(bool, shown);
        ServedReader reader(bookWithOutline().bytes(), readableBook(), size);
        PdfReaderScreen *screen = reader.screen;
        auto *toggle = screen->findChild<QToolButton *>(QStringLiteral("readerOutlineToggle"));
        auto *tree = screen->findChild<QTreeView *>(QStringLiteral("readerOutline"));
        auto *progress = screen->findChild<QLabel *>(QStringLiteral("readerProgress"));
        bool painted = false;
        bool outlineAtFirstPage = true;
        QString lineAtFirstPage;
        PageView *pages = reader.pages();
        // The state is sampled inside the signal, because after a wait the outline may already be
        // there. Blurred paints, other pages and repeats are passed over, so the values belong to
        // one moment.
        connect(pages, &PageView::pagePainted, this, [&](int page) {
            if (page != 0 || painted || !pages->isSharp())
                return;
            painted = true;
            outlineAtFirstPage = screen->body()->outlineRead() || toggle->isVisible();
            lineAtFirstPage = progress->text();
        });
        QVERIFY(reader.ready());
        QTRY_VERIFY(painted);
        QVERIFY(!outlineAtFirstPage);
        // An empty chapter list gives the line for page 0 of 12 as it reads without an outline.
        QCOMPARE(lineAtFirstPage, progressText(readingProgress(0, 12, {})));

        QTRY_VERIFY(screen->body()->outlineRead());
        QVERIFY(toggle->isVisible());
        // The switch is visible at both widths, but it is checked and the tree open only in the
        // 1280 window.
        QCOMPARE(toggle->isChecked(), shown);
        QCOMPARE(tree->isVisible(), shown);
        QCOMPARE(tree->model()->rowCount(), 3);
        // The chapter line takes its chapters from the outline's first level.
        QCOMPARE(progress->text(), progressText(readingProgress(0, 12, { 0, 4, 9 })));
        // Guards the two comparisons above: had both progress texts been equal, they would pass on
        // a line that never changed.
        QVERIFY(progress->text() != lineAtFirstPage);
    }

    // Closed at any point, the reader lets go of the book: its bytes, its
    // engine and its workers go with the last of it.
    void closedReaderLetsGoOfTheBook_data()
    {
        QTest::addColumn<int>("moment");
        QTest::newRow("as soon as it is ready, the outline being read") << 0;
        QTest::newRow("once the outline is shown") << 1;
        QTest::newRow("after a jump and a search under way") << 2;
    }

    void closedReaderLetsGoOfTheBook()
    {
        QFETCH(int, moment);
        ServedReader reader(bookWithOutline(60).bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        // Weak on purpose: a shared pointer held here would keep the book alive and the last check
        // could not pass.
        const std::weak_ptr<OpenBook> book = screen->body()->download().book();
        QVERIFY(!book.expired());
        if (moment >= 1)
            QTRY_VERIFY(screen->body()->outlineRead());
        // The moments add up: 2 also waits for the outline above, while 0 skips both blocks. The
        // search is started and not awaited, so the reader closes on it.
        if (moment >= 2) {
            reader.pages()->goToPage(40);
            QTest::keyClick(reader.pages(), Qt::Key_F, Qt::ControlModifier);
            auto *field = screen->findChild<QWidget *>(QStringLiteral("readerSearchField"));
            QVERIFY(field && field->isVisible());
            QTest::keyClicks(field, QStringLiteral("agulha"));
            QTest::keyClick(field, Qt::Key_Return);
        }
        screen->titleBar()->backButton()->click();
        QCOMPARE(reader.shown.stack->depth(), 0);
        QTRY_VERIFY(book.expired());
    }
};

QTEST_MAIN(TestReaderOpening)
#include "test_reader_opening.moc"
