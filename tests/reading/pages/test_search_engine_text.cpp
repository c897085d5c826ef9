// The search's folding over the text the engine really gives for generated
// pages: each match taken back to the engine's characters is the word
// searched, and the engine's rectangles for it cover each line it spans.
#include "screens/reading/pages/search_folding.h"

#include "test_pdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPdfWriter>
#include <QTest>

#include <memory>

using namespace velira;

// Both tests go the same round: a PDF is made in memory, loaded by QPdfDocument, its text folded
// and searched, and each match handed back to the engine as a range of its own characters. A wrong
// offset in the folding shows up as a selection that reads differently from the query.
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
        QTest::addColumn<int>("linesOfFirst");

        QTest::newRow("accents and case")
            << QStringList { QStringLiteral("O CORAÇÃO e o coracao,"), QStringLiteral("coração.") }
            << QStringLiteral("coração") << true << 3 << 1;
        // The match runs over the hyphen and the break, so one word has to be marked on two lines.
        QTest::newRow("hyphenated at a line's end")
            << QStringList { QStringLiteral("a casa do cora-"), QStringLiteral("ção aberta") }
            << QStringLiteral("coracao") << true << 1 << 2;
        // Seven lines of one letter each, then an ordinary line, so the single match of "sumario"
        // spans seven rows.
        QStringList letters;
        for (const QChar c : QStringLiteral("Sumário"))
            letters.append(QString(c));
        letters.append(QStringLiteral("5. O farol acende"));
        QTest::newRow("a letter a line") << letters << QStringLiteral("sumario") << true << 1 << 7;
        // "pode", "desde" and "adequação" hold the same letters inside them and must not count,
        // which leaves the first word, the one in brackets and the last.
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
        // The buffer reads from this array and the document from the buffer. Declared in this
        // order, they are destroyed the other way round, so the document never outlives what it
        // reads.
        QByteArray bytes = pdf.bytes();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&buffer);
        // A failed load stops the row here, before the empty text could pass for a search that
        // finds nothing.
        QCOMPARE(document.status(), QPdfDocument::Status::Ready);

        const QString text = document.getAllText(0).text();
        // No boxes are given, so the folding has only the text to go by. The false here and the
        // first one in the options both mean that accents are not exact, and the two have to
        // agree.
        const QList<TextMatch> matches = findMatches(foldPageText(text, false), query, { false, wholeWords });
        QCOMPARE(matches.size(), found);
        for (qsizetype i = 0; i < matches.size(); ++i) {
            const TextMatch &m = matches.at(i);
            // A match ends before `to`, while the engine takes a start and a length.
            const QPdfSelection selection = document.getSelectionAtIndex(0, m.from, m.to - m.from);
            // Both sides are folded, since the engine's own text keeps the accents, case, hyphen
            // and breaks the query was typed without.
            QCOMPARE(foldQuery(selection.text(), false), foldQuery(query, false));
            if (i > 0)
                continue;
            // The engine's rectangles of the first match: one row a line.
            QList<qreal> rows;
            // The engine may give several polygons for one line. Those whose middles lie less than
            // 4 points apart count as one row: middles at 100, 102 and 118 make two.
            for (const QPolygonF &polygon : selection.bounds()) {
                const qreal middle = polygon.boundingRect().center().y();
                if (std::none_of(rows.cbegin(), rows.cend(),
                                 [&](qreal row) { return qAbs(row - middle) < 4; }))
                    rows.append(middle);
            }
            QCOMPARE(rows.size(), linesOfFirst);
        }
    }

    // Persian set by Qt's own PDF writer: the engine's text loses the
    // non-joiners, and its boxes part the words.
    void persian_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<int>("found");

        QTest::newRow("typed with its non-joiner")
            << QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645") << false << 1;
        QTest::newRow("typed with a space")
            << QStringLiteral("\u0645\u06CC \u062E\u0648\u0627\u0647\u0645") << true << 1;
        QTest::newRow("a plural typed joined")
            << QStringLiteral("\u06A9\u062A\u0627\u0628\u0647\u0627") << true << 1;
        // Without whole words the singular is also found at the start of its plural, hence two.
        // With whole words, in the next row, the plural no longer counts.
        QTest::newRow("a word and its plural") << QStringLiteral("\u06A9\u062A\u0627\u0628") << false << 2;
        QTest::newRow("the word alone") << QStringLiteral("\u06A9\u062A\u0627\u0628") << true << 1;
        // The noun and the verb's first part stand side by side on the page with a real space
        // between them. Typed as one word they must not be found, or dropping non-joiners would
        // have glued separate words together.
        QTest::newRow("two words are not one")
            << QStringLiteral("\u06A9\u062A\u0627\u0628\u0645\u06CC") << false << 0;
    }

    void persian()
    {
        QFETCH(QString, query);
        QFETCH(bool, wholeWords);
        QFETCH(int, found);
        QByteArray bytes;
        {
            // The block ends the painter, then the writer, then the buffer, in that order. The PDF
            // is complete only once the painter has ended, so the bytes are read after the block.
            QBuffer out(&bytes);
            out.open(QIODevice::WriteOnly);
            QPdfWriter writer(&out);
            QPainter painter(&writer);
            painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
            // "I want a book, and books", the verb and the plural joined by
            // non-joiners.
            painter.drawText(
                QPointF(500, 1000),
                QStringLiteral("\u06A9\u062A\u0627\u0628 \u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 "
                               "\u0648 \u06A9\u062A\u0627\u0628\u200C\u0647\u0627"));
        }
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        QPdfDocument document;
        document.load(&in);
        const QString text = document.getAllText(0).text();
        QList<QRectF> boxes;
        // Asked for one character at a time, so that box n belongs to character n of the text.
        for (int at = 0; at < text.size(); ++at)
            boxes.append(document.getSelectionAtIndex(0, at, 1).boundingRectangle());

        // Each query runs twice, first with the text alone and then with the boxes, and has to
        // find the same number both times.
        for (const QList<QRectF> &given : { QList<QRectF> {}, boxes }) {
            const QList<TextMatch> matches
                = findMatches(foldPageText(text, false, given), query, { false, wholeWords });
            QCOMPARE(matches.size(), found);
            for (const TextMatch &m : matches) {
                const QString engine = document.getSelectionAtIndex(0, m.from, m.to - m.from).text();
                QCOMPARE(foldQuery(engine, false), foldQuery(query, false));
            }
        }
    }
};

// Painting text with a QFont needs a GUI application, which the guiless main of the other tests
// does not create.
QTEST_MAIN(TestSearchEngineText)
#include "test_search_engine_text.moc"
