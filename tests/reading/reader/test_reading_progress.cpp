// How far the reader is, as the line under the pages says it.
#include "screens/reading/reader/reading_progress.h"

#include <QTest>

using namespace velira;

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
        QTest::newRow("first page of the book") << 0 << 12 << three << "Faltam 3 páginas neste capítulo • 8 % do livro";
        QTest::newRow("one page left") << 2 << 12 << three << "Falta 1 página neste capítulo • 25 % do livro";
        QTest::newRow("last page of a chapter") << 3 << 12 << three << "Última página deste capítulo • 33 % do livro";
        QTest::newRow("a chapter's first page") << 4 << 12 << three << "Faltam 4 páginas neste capítulo • 42 % do livro";
        QTest::newRow("the last chapter ends with the book")
            << 9 << 12 << three << "Faltam 2 páginas neste capítulo • 83 % do livro";
        QTest::newRow("the book's last page") << 11 << 12 << three << "Última página deste capítulo • 100 % do livro";
        QTest::newRow("before the first chapter")
            << 1 << 12 << QList<int> { 3, 8 } << "Falta 1 página neste capítulo • 17 % do livro";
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
};

QTEST_GUILESS_MAIN(TestReadingProgress)
#include "test_reading_progress.moc"
