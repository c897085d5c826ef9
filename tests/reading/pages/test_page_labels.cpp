// The book's printed page numbers in the page field, its accessible name
// and what the reader types, with labels as the engine reads them from a
// generated book (roman front matter, then 1, 2…) and from one without.
#include "screens/reading/pages/page_labels.h"

#include "linked_pdf.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QTest>

using namespace velira;

namespace {

// The labels of `pdf` as the engine gives them.
QStringList engineLabels(const LinkedPdf &pdf)
{
    // The buffer reads from `bytes` and the document from the buffer, so both must outlive the
    // document. Locals are destroyed in reverse order, which lets the document go first.
    QByteArray bytes = pdf.bytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    QStringList labels;
    // One label a page, so a position in the list is the page's index counted from 0.
    for (int page = 0; page < document.pageCount(); ++page)
        labels.append(document.pageLabel(page));
    return labels;
}

// 16 pages i–xvi, then 165 numbered 1–165: 181 in all.
const QStringList &labelledBook()
{
    // Built on the first call and kept until the program ends, so the book is generated and loaded
    // once for all the rows, and the returned reference stays good.
    static const QStringList labels = engineLabels(LinkedPdf::sampleBook(16, 165));
    return labels;
}

const QStringList &plainBook()
{
    // As many pages as the labelled book, so the tests can pass 181 as the count for either.
    static const QStringList labels = engineLabels(LinkedPdf::numbered(181));
    return labels;
}

} // namespace

class TestPageLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks the ground the other tests stand on. Index 24 is the ninth page after the 16 roman
    // ones (24 - 16 + 1 = 9), so its label is "9".
    void engineReadsTheLabels()
    {
        QCOMPARE(labelledBook().size(), 181);
        QCOMPARE(labelledBook().at(8), QStringLiteral("ix"));
        QCOMPARE(labelledBook().at(24), QStringLiteral("9"));
        QVERIFY(hasPrintedNumbers(labelledBook()));
        QCOMPARE(plainBook().size(), 181);
        // The list is full here too, with an entry for each page; it is what the labels say that
        // decides, not whether there are any.
        QVERIFY(!hasPrintedNumbers(plainBook()));
    }

    // `page` counts from 0 and the texts from 1: page 8 is "9 de 181", and its label, if the book
    // prints one, comes before that.
    void shown_data()
    {
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("accessible");
        QTest::addColumn<QString>("back");

        QTest::newRow("front matter")
            << true << 8 << QStringLiteral("Página ix (9 de 181)") << QStringLiteral("Página ix, 9 de 181")
            << QStringLiteral("Voltar à página ix");
        QTest::newRow("body") << true << 24 << QStringLiteral("Página 9 (25 de 181)")
                              << QStringLiteral("Página 9, 25 de 181") << QStringLiteral("Voltar à página 9");
        // Without printed numbers the position is the only number, and it is given once.
        QTest::newRow("without labels")
            << false << 8 << QStringLiteral("Página 9 de 181") << QStringLiteral("Página 9 de 181")
            << QStringLiteral("Voltar à página 9");
        QTest::newRow("without labels, last")
            << false << 180 << QStringLiteral("Página 181 de 181") << QStringLiteral("Página 181 de 181")
            << QStringLiteral("Voltar à página 181");
    }

    void shown()
    {
        QFETCH(bool, labelled);
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, accessible);
        QFETCH(QString, back);
        const QStringList &labels = labelled ? labelledBook() : plainBook();
        QCOMPARE(pageFieldText(labels, page, 181), field);
        QCOMPARE(pageAccessibleName(labels, page, 181), accessible);
        QCOMPARE(backToPageText(labels, page), back);
    }

    // A printed label is tried first and the position in the book second; a leading # asks for the
    // position at once. So "9" finds index 24 in the labelled book, while "#9" finds index 8.
    void typed_data()
    {
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page"); // -1: none

        QTest::newRow("a roman number") << true << QStringLiteral("ix") << 8;
        // Spaces around the text and the case of the letters make no difference.
        QTest::newRow("in capitals") << true << QStringLiteral(" IX ") << 8;
        QTest::newRow("the printed 9") << true << QStringLiteral("9") << 24;
        QTest::newRow("the ninth page") << true << QStringLiteral("#9") << 8;
        QTest::newRow("the ninth page, spaced") << true << QStringLiteral("# 9") << 8;
        // The printed numbers stop at 165, so 170 can only be a position: the 170th page, index
        // 169.
        QTest::newRow("no printed 170: the page") << true << QStringLiteral("170") << 169;
        QTest::newRow("past the end") << true << QStringLiteral("182") << -1;
        // The roman pages end at xvi, and a roman number that is no label has no position to fall
        // back on.
        QTest::newRow("no such label") << true << QStringLiteral("xvii") << -1;
        QTest::newRow("nothing") << true << QStringLiteral("#") << -1;
        QTest::newRow("without labels") << false << QStringLiteral("9") << 8;
        QTest::newRow("without labels, hash") << false << QStringLiteral("#9") << 8;
        QTest::newRow("without labels, roman") << false << QStringLiteral("ix") << -1;
        // Positions count from 1, so 0 is no page rather than the first one.
        QTest::newRow("zero") << false << QStringLiteral("0") << -1;
    }

    void typed()
    {
        QFETCH(bool, labelled);
        QFETCH(QString, typed);
        QFETCH(int, page);
        const std::optional<int> found = typedPage(labelled ? labelledBook() : plainBook(), typed, 181);
        // No match comes back as an empty optional. The column writes it as -1, which can't be
        // mistaken for a page, as indexes start at 0.
        QCOMPARE(found.value_or(-1), page);
    }

    // These take an index from 0 as well: 10 is "xi" among the roman pages, 16 is the first page
    // of the body, printed "1", and 155 in the plain book is simply page 156.
    void linkAndOfferTexts()
    {
        QCOMPARE(goToPageText(labelledBook(), 10), QStringLiteral("Ir para a página xi"));
        QCOMPARE(continueFromPageText(plainBook(), 155), QStringLiteral("Continuar da página 156"));
        QCOMPARE(pageName(labelledBook(), 16), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(TestPageLabels)
#include "test_page_labels.moc"
