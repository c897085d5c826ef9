// The search as a Portuguese reader uses it, through the real reader: the
// two switches of the search bar, the marks over whole words, and the list
// of results beside the pages.
#include "reader_window.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/book_search.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/reader/reader_search_bar.h"
#include "screens/reading/reader/search_results_panel.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMutexLocker>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QToolButton>

using namespace velira;

namespace {

// Pages 0-3 hold the words the switches tell apart; page 4 a word written
// a letter a line; page 5 a word hyphenated at a line's end.
TestPdf wordsBook()
{
    // Each inner list is one page and each string in it one line, so a page's place here is the
    // 0-based number the tests expect. A page put in the middle would shift every expected list
    // below.
    TestPdf book;
    book.pages = {
        { QStringLiteral("A casa do coração fica perto.") },
        { QStringLiteral("CORAÇÃO e coracao juntos.") },
        { QStringLiteral("Pode ser desde cedo, de manhã.") },
        { QStringLiteral("Nada aqui.") },
        { QStringLiteral("f"), QStringLiteral("a"), QStringLiteral("r"), QStringLiteral("o"),
          QStringLiteral("l") },
        { QStringLiteral("Uma canção do cora-"), QStringLiteral("ção partido.") },
    };
    return book;
}

// Types `word` in the search bar with the switches as given, and waits for
// the whole book to be searched.
void searchFor(PdfReaderScreen *screen, const QString &word, bool exactAccents, bool wholeWords)
{
    // A check that fails in here marks the test as failed but returns only from this helper; the
    // caller goes on with its next line.
    ReaderSearchBar *bar = screen->body()->searchBar();
    if (!bar->isVisible())
        QTest::keyClick(screen->body()->pages(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(bar->isVisible());
    // The switches keep their state from one reader to the next, so both are compared with what is
    // wanted. A click flips a switch, so one that already stands right must be left alone.
    for (auto [toggle, wanted] : { std::pair { bar->accentsToggle(), exactAccents },
                                   std::pair { bar->wholeWordsToggle(), wholeWords } }) {
        if (toggle->isChecked() != wanted)
            toggle->click();
    }
    // Replaces whatever the field held, where typed keys would be added to it. Return then starts
    // the search at once even for a word as short as "de", which would otherwise wait for a pause
    // in the typing, and makes a hit current.
    bar->field()->setText(word);
    QTest::keyClick(bar->field(), Qt::Key_Return);
    QTRY_VERIFY(screen->body()->search()->isComplete());
}

// One entry for each row, not for each page: a page with two hits appears twice, as page 1 does in
// 0, 1, 1, 5. The order is the list's own, so comparing the result checks the sorting too.
QList<int> pagesOfRows(const SearchResultsModel &results)
{
    QList<int> pages;
    for (int row = 0; row < results.rowCount(); ++row)
        pages.append(results.result(row).page);
    return pages;
}

} // namespace

class TestReaderSearchResults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void switchesAndTheirNames()
    {
        ServedReader reader(wordsBook().bytes());
        QVERIFY(reader.ready());
        ReaderSearchBar *bar = reader.screen->body()->searchBar();
        QCOMPARE(bar->accentsToggle()->accessibleName(), QStringLiteral("Diferenciar acentos"));
        QCOMPARE(bar->wholeWordsToggle()->accessibleName(), QStringLiteral("Palavras inteiras"));
        // The results button is held to the same rule as the two switches: checkable, with a
        // tooltip that begins with its accessible name.
        for (QToolButton *toggle : { bar->accentsToggle(), bar->wholeWordsToggle(), bar->resultsToggle() }) {
            QVERIFY(toggle->isCheckable());
            QVERIFY(toggle->toolTip().startsWith(toggle->accessibleName()));
        }
        // Remembered for the run: the next book opened finds them as left.
        searchFor(reader.screen, QStringLiteral("coração"), true, true);
        QTest::keyClick(bar->field(), Qt::Key_Escape);
        // A second screen from the same served reader. `bar` still belongs to the first one, so
        // from here on the switches are reached through `again`.
        PdfReaderScreen *again = reader.open();
        QVERIFY(ReaderWindow::ready(again));
        QTest::keyClick(again->body()->pages(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(again->body()->searchBar()->accentsToggle()->isChecked());
        QVERIFY(again->body()->searchBar()->wholeWordsToggle()->isChecked());
        // And the search typed there compares as they say.
        searchFor(again, QStringLiteral("coracao"), true, true);
        // Checked buttons alone would not prove that the search obeys them. With accents told
        // apart only the plain "coracao" on page 1 matches; were they ignored, there would be four
        // hits, on pages 0, 1, 1 and 5.
        QCOMPARE(again->body()->search()->hitCount(), 1);
    }

    // What each switch finds, and where.
    void foundAsTheSwitchesSay_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("exactAccents");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QList<int>>("pages");
        // Page 1 counts twice, for "CORAÇÃO" and "coracao", and page 5 once, for "cora-" and "ção"
        // joined across the line end.
        QTest::newRow("typed without accents, accents ignored")
            << u"coracao"_qs << false << false << QList<int> { 0, 1, 1, 5 };
        QTest::newRow("typed without accents, accents told apart")
            << u"coracao"_qs << true << false << QList<int> { 1 };
        // Telling accents apart leaves upper and lower case alike: page 1 is found through
        // "CORAÇÃO", while its plain "coracao" drops out.
        QTest::newRow("typed with accents, accents told apart")
            << u"coração"_qs << true << false << QList<int> { 0, 1, 5 };
        QTest::newRow("typed with accents, accents ignored")
            << u"CORAÇÃO"_qs << false << false << QList<int> { 0, 1, 1, 5 };
        // All four are in one sentence: one in "Pode", two in "desde" and the word "de" itself.
        // "cedo" has the letters the other way round.
        QTest::newRow("inside longer words") << u"de"_qs << false << false << QList<int> { 2, 2, 2, 2 };
        QTest::newRow("whole words") << u"de"_qs << false << true << QList<int> { 2 };
        QTest::newRow("whole word beside punctuation") << u"cedo"_qs << false << true << QList<int> { 2 };
        // The letters stand on five lines without hyphens, so this hit depends on single letters
        // being joined across line ends.
        QTest::newRow("a letter a line") << u"farol"_qs << false << false << QList<int> { 4 };
        // If the two parts on page 5 were not joined, "cora" would stand there as a word of its
        // own and give a hit.
        QTest::newRow("a hyphenated word is one word") << u"cora"_qs << false << true << QList<int> {};
    }

    void foundAsTheSwitchesSay()
    {
        QFETCH(QString, word);
        QFETCH(bool, exactAccents);
        QFETCH(bool, wholeWords);
        QFETCH(QList<int>, pages);
        ServedReader reader(wordsBook().bytes());
        QVERIFY(reader.ready());
        searchFor(reader.screen, word, exactAccents, wholeWords);
        BookSearch *search = reader.screen->body()->search();
        QCOMPARE(search->hitCount(), int(pages.size()));
        QCOMPARE(pagesOfRows(search->results()), pages);
    }

    // A hit's marks cover its whole word, one rectangle a line: the
    // hyphenated word's two parts, each as wide as the engine's own
    // selection of it.
    void marksCoverTheWholeWord()
    {
        ServedReader reader(wordsBook().bytes());
        QVERIFY(reader.ready());
        searchFor(reader.screen, QStringLiteral("coracao"), false, true);
        BookSearch *search = reader.screen->body()->search();
        // Asks for the marks of page 5, which may arrive later, hence the wait on the next line.
        search->want({ 5 });
        QTRY_COMPARE(search->marksOnPage(5).size(), 1);
        const QList<QRectF> rects = search->marksOnPage(5).constFirst().rects;
        QCOMPARE(rects.size(), 2);
        const std::shared_ptr<OpenBook> book = reader.screen->body()->download().book();
        const QString text = book->textOf(5);
        // The last occurrence matters for "ção": the first one on this page is the end of
        // "canção", on the line above. The engine is locked for the selection because the book's
        // worker uses it too.
        const auto partOf = [&](const QString &part) {
            const QMutexLocker hold(&book->engine());
            return book->document()
                ->getSelectionAtIndex(5, int(text.lastIndexOf(part)), int(part.size()))
                .boundingRectangle();
        };
        for (const auto &[rect, part] :
             { std::pair { rects.at(0), u"cora"_qs }, std::pair { rects.at(1), u"ção"_qs } }) {
            // A mark may be wider than the engine's selection but at most half a unit short on
            // either side: for a selection from 100 to 130 it must start by 100.5 and reach 129.5.
            // Heights are not compared.
            const QRectF engine = partOf(part);
            QVERIFY2(rect.left() <= engine.left() + 0.5 && rect.right() >= engine.right() - 0.5,
                     qPrintable(QStringLiteral("%1: marked %2-%3, the engine's %4-%5")
                                    .arg(part)
                                    .arg(rect.left())
                                    .arg(rect.right())
                                    .arg(engine.left())
                                    .arg(engine.right())));
        }
    }

    // The list fills in book order from wherever the search began, says how
    // far it has gone while the book is read, and reads to a screen reader
    // row by row.
    void listInBookOrderAndPartial()
    {
        TestPdf book = TestPdf::numbered(40);
        for (const int page : { 3, 17, 30, 31 })
            book.pages[page].append(QStringLiteral("A casa do coração."));
        ServedReader reader(book.bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        QTRY_VERIFY(pages->isIdle());
        // Starts the search in the middle of the book, with hits on both sides, so that the order
        // found and the book's order differ.
        pages->goToPage(20);
        SearchResultsPanel *panel = reader.screen->body()->searchResults();
        BookSearch *search = reader.screen->body()->search();
        {
            // While the engine is held the worker cannot read the remaining pages, so the search
            // stays unfinished for as long as the foot is checked.
            const QMutexLocker busy(&reader.screen->body()->download().book()->engine());
            QTest::keyClick(pages, Qt::Key_F, Qt::ShiftModifier | Qt::ControlModifier);
            QVERIFY(panel->isVisible());
            // No switch is set in this test: "coracao" finds "coração" only while accents are
            // ignored. The word is long enough to be searched without Return.
            reader.screen->body()->searchBar()->field()->setText(QStringLiteral("coracao"));
            QVERIFY(search->pagesSearched() < 40);
            // The number is taken from the results, not fixed at 0, because pages whose text is
            // already kept may be searched even now.
            QCOMPARE(panel->foot()->text(),
                     QStringLiteral("Buscando… %1 de 40 páginas").arg(search->results().pagesSearched()));
            QVERIFY(panel->foot()->isVisible());
        }
        QTRY_VERIFY(search->isComplete());
        QVERIFY(!panel->foot()->isVisible());
        QCOMPARE(pagesOfRows(search->results()), (QList<int> { 3, 17, 30, 31 }));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(panel->list());
        QVERIFY(list);
        QCOMPARE(list->childCount(), 4);
        // Row 1 is the hit on page 17, counted from 0, which is read out as "Página 18".
        const QModelIndex second = search->results().index(1);
        QVERIFY(second.data().toString().endsWith(QStringLiteral("A casa do coração.")));
        QCOMPARE(list->child(1)->text(QAccessible::Name),
                 QStringLiteral("Página 18: ") + second.data().toString());
        // The mark's start and length count characters within the row's own text, not the page's,
        // and cut out the word as the book writes it, with its accents.
        QCOMPARE(second.data().toString().mid(second.data(SearchResultsModel::MarkStartRole).toInt(),
                                              second.data(SearchResultsModel::MarkLengthRole).toInt()),
                 QStringLiteral("coração"));
    }

    // Choosing a result by keyboard goes to its page as a jump, and the
    // list follows the steps of F3.
    void choosingAResult_data()
    {
        // `downs` is both the number of Down presses from the first row and the row then chosen.
        // Keep it below 3: the F3 step at the end needs a row after it, and row 3 is the last.
        QTest::addColumn<int>("downs");
        QTest::addColumn<int>("page");
        QTest::newRow("the first") << 0 << 3;
        QTest::newRow("the third") << 2 << 30;
    }

    void choosingAResult()
    {
        QFETCH(int, downs);
        QFETCH(int, page);
        TestPdf book = TestPdf::numbered(40);
        for (const int at : { 3, 17, 30, 31 })
            book.pages[at].append(QStringLiteral("A casa do coração."));
        ServedReader reader(book.bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        QTRY_VERIFY(pages->isIdle());
        // Page 10 lies between the hits on pages 3 and 17, so the Return in searchFor goes on to
        // 17, which is row 1.
        pages->goToPage(10);
        QTRY_COMPARE(pages->currentPage(), 10);
        searchFor(reader.screen, QStringLiteral("coracao"), false, false);
        QTest::keyClick(reader.screen->body()->searchBar()->field(), Qt::Key_F,
                        Qt::ShiftModifier | Qt::ControlModifier);
        QListView *list = reader.screen->body()->searchResults()->list();
        QTRY_VERIFY(list->hasFocus());
        BookSearch *search = reader.screen->body()->search();
        // Enter made the hit after page 10 current; the list shows it.
        QCOMPARE(search->current(), 1);
        QCOMPARE(list->currentIndex().row(), 1);
        // Back to the first row, so that the Down presses count from there and not from the row
        // Return made current.
        list->setCurrentIndex(search->results().index(0));
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_COMPARE(pages->currentPage(), page);
        QCOMPARE(search->current(), downs);
        // The jump started from page 17, where the search had landed, and not from page 10, where
        // the reader was before it.
        QCOMPARE(reader.screen->body()->book()->navigator()->jumpedFrom(), 17);
        // F3 is pressed in the list, not in the field or the pages; the step must move the current
        // hit and the list's row together, from 0 to 1 or from 2 to 3.
        QTest::keyClick(list, Qt::Key_F3);
        QCOMPARE(search->current(), downs + 1);
        QCOMPARE(list->currentIndex().row(), downs + 1);
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestReaderSearchResults)
#include "test_reader_search_results.moc"
