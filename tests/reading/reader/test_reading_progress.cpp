// How far the reader is, as the line under the pages says it.
#include "screens/reading/reader/reading_progress.h"

#include <QStandardItemModel>
#include <QTest>

using namespace velira;

// Checks the progress line first from plain page numbers, then from an outline model. Qt Test runs
// progress and nestedOutline once per row of their _data slots. Both pass a 0-based page, the page
// count and the 0-based chapter starts to readingProgress, and compare the wording progressText
// makes of the result.
class TestReadingProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progress_data()
    {
        QTest::addColumn<int>("page"); // 0-based
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("chapters");
        QTest::addColumn<QString>("text");
        const QList<int> three { 0, 4, 9 }; // of 12 pages
        // Pages left run up to the one before the next start: from page 0, with a chapter at 4,
        // pages 1 to 3 remain. The percentage counts the current page and is rounded, so 1 of 12
        // gives 8 and 5 of 12 gives 42.
        QTest::newRow("first page of the book") << 0 << 12 << three << "Faltam 3 páginas neste capítulo • 8 % do livro";
        QTest::newRow("one page left") << 2 << 12 << three << "Falta 1 página neste capítulo • 25 % do livro";
        QTest::newRow("last page of a chapter") << 3 << 12 << three << "Última página deste capítulo • 33 % do livro";
        QTest::newRow("a chapter's first page") << 4 << 12 << three << "Faltam 4 páginas neste capítulo • 42 % do livro";
        QTest::newRow("the last chapter ends with the book")
            << 9 << 12 << three << "Faltam 2 páginas neste capítulo • 83 % do livro";
        QTest::newRow("the book's last page") << 11 << 12 << three << "Última página deste capítulo • 100 % do livro";
        QTest::newRow("before the first chapter")
            << 1 << 12 << QList<int> { 3, 8 } << "Falta 1 página neste capítulo • 17 % do livro";
        // Page 5 belongs to the chapter at 4 and the next start is 9, so 6, 7 and 8 remain; 40
        // lies past the book's end.
        QTest::newRow("outline out of order, with a stray entry")
            << 5 << 12 << QList<int> { 9, 40, 0, 4 } << "Faltam 3 páginas neste capítulo • 50 % do livro";
        QTest::newRow("no outline") << 6 << 12 << QList<int> {} << "58 % do livro";
        QTest::newRow("a one-page book") << 0 << 1 << QList<int> {} << "100 % do livro";
    }

    void progress()
    {
        QFETCH(int, page);
        QFETCH(int, pages);
        QFETCH(QList<int>, chapters);
        QFETCH(QString, text);
        QCOMPARE(progressText(readingProgress(page, pages, chapters)), text);
    }

    // Chapters nested under parts: each ends where the next entry of any
    // level begins, read from the outline as the reader shows it.
    void nestedOutline_data()
    {
        QTest::addColumn<int>("page"); // 0-based, of 20
        QTest::addColumn<QString>("text");
        QTest::newRow("a part's opening page") << 0 << "Última página deste capítulo • 5 % do livro";
        QTest::newRow("last page of its first chapter") << 4 << "Última página deste capítulo • 25 % do livro";
        QTest::newRow("second chapter of the part") << 5 << "Faltam 3 páginas neste capítulo • 30 % do livro";
        QTest::newRow("a section deeper down") << 13 << "Falta 1 página neste capítulo • 70 % do livro";
        QTest::newRow("the last chapter ends with the book") << 16 << "Faltam 3 páginas neste capítulo • 85 % do livro";
    }

    void nestedOutline()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        constexpr int pageRole = Qt::UserRole + 7;
        QStandardItemModel outline;
        const auto entry = [](const char *title, int at) {
            auto *item = new QStandardItem(QString::fromLatin1(title));
            // An unset role yields an invalid QVariant, whose toInt() is 0, so a bare conversion
            // would mistake such an entry for page 0. The -1 entry does store a value.
            if (at != -2)
                item->setData(at, pageRole);
            return item;
        };
        QStandardItem *first = entry("Parte I", 0);
        first->appendRow(entry("Capitulo 1", 1));
        first->appendRow(entry("Capitulo 2", 5));
        QStandardItem *second = entry("Parte II", 9);
        QStandardItem *third = entry("Capitulo 3", 10);
        third->appendRow(entry("Secao 3.1", 12));
        third->appendRow(entry("Sem destino", -1));
        second->appendRow(third);
        second->appendRow(entry("Capitulo 4", 15));
        outline.appendRow(first);
        outline.appendRow(second);
        outline.appendRow(entry("Sem pagina", -2));
        // Starts from all levels come out in one ascending list, without the entries made with -1
        // and -2. From page 13 the next start is 15, which leaves one page.
        QCOMPARE(outlineStarts(outline, pageRole), (QList<int> { 0, 1, 5, 9, 10, 12, 15 }));
        QCOMPARE(progressText(readingProgress(page, 20, outlineStarts(outline, pageRole))), text);
    }
};

// Outline items need no window, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestReadingProgress)
#include "test_reading_progress.moc"
