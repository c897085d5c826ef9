// The search's folding over the text the engine really gives for generated
// pages: each match taken back to the engine's characters is the word
// searched, and the engine's rectangles for it cover each line it spans.
#include "screens/reading/pages/search_folding.h"

#include "test_pdf.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QTest>

#include <memory>

using namespace velira;

// Each row becomes a one-page PDF that the engine loads and reads back. The text it returns is
// folded and searched, and the matches are then handed to the engine again as character ranges.
class TestSearchEngineText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mapsBack_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("found");
        // The number of separate text rows that the first match's rectangles should cover.
        QTest::addColumn<int>("linesOfFirst");

        QTest::newRow("accents and case")
            << QStringList { QStringLiteral("O CORAÇÃO e o coracao,"), QStringLiteral("coração.") }
            << QStringLiteral("coração") << true << 3 << 1;
        // One match over two lines: the search has to see past the hyphen and the line break,
        // while the rectangles still lie on two rows.
        QTest::newRow("hyphenated at a line's end")
            << QStringList { QStringLiteral("a casa do cora-"), QStringLiteral("ção aberta") }
            << QStringLiteral("coracao") << true << 1 << 2;
        // Each of the seven letters stands on a line of its own, so a single match spans seven
        // rows.
        QStringList letters;
        for (const QChar c : QStringLiteral("Sumário"))
            letters.append(QString(c));
        letters.append(QStringLiteral("5. O farol acende"));
        QTest::newRow("a letter a line") << letters << QStringLiteral("sumario") << true << 1 << 7;
        // The three matches are the first word, the one in brackets and the last word; "pode",
        // "desde" and "adequação" contain the letters but do not count.
        QTest::newRow("whole words") << QStringList { QStringLiteral("de pode desde (de)"),
                                                      QStringLiteral("adequação de") }
                                     << QStringLiteral("de") << true << 3 << 1;
    }

    void mapsBack()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, query);
        QFETCH(bool, wholeWords);
        QFETCH(int, found);
        QFETCH(int, linesOfFirst);
        TestPdf pdf;
        pdf.pages = { lines };
        QByteArray bytes = pdf.bytes();
        // The document reads from this buffer, so the bytes and the buffer are declared first and
        // outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        QCOMPARE(document.status(), QPdfDocument::Status::Ready);

        const QString text = document.getAllText(0).text();
        const QList<TextMatch> matches = findMatches(foldPageText(text, false), query, { false, wholeWords });
        QCOMPARE(matches.size(), found);
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const TextMatch &m = matches.at(i);
            // A match is a range in the engine's unfolded text with `to` left out, so the length
            // is the plain difference.
            const QPdfSelection selection = document.getSelectionAtIndex(0, m.from, m.to - m.from);
            // The selection can still hold capitals, accents or a hyphen and line break, so both
            // sides are folded before they are compared.
            QCOMPARE(foldQuery(selection.text(), false), foldQuery(query, false));
            if (i > 0)
                continue;
            // The engine's rectangles of the first match: one row a line.
            QList<qreal> rows;
            for (const QPolygonF &polygon : selection.bounds()) {
                const qreal middle = polygon.boundingRect().center().y();
                // A line may come back as several rectangles; middles less than 4 units apart
                // count as one row.
                if (std::none_of(rows.cbegin(), rows.cend(),
                                 [&](qreal row) { return qAbs(row - middle) < 4; }))
                    rows.append(middle);
            }
            QCOMPARE(rows.size(), linesOfFirst);
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchEngineText)
#include "test_search_engine_text.moc"
