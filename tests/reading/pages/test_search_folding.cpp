// Matching a word in a page's text as a reader types it: accents, case,
// ligatures, hyphenated and letter-a-line words, joiners, whole words, and
// every match taken back to the engine's characters.
#include "screens/reading/pages/match_rects.h"
#include "screens/reading/pages/search_folding.h"

#include <QTest>

using namespace velira;

namespace {

// Each match as "start:text", the text cut from the engine's own.
QStringList described(const QString &text, const QList<TextMatch> &matches)
{
    QStringList out;
    // The start is part of the description, so finding the right word at the wrong occurrence
    // fails too. The cut text goes in last, so a percent sign in it would not be taken for a
    // placeholder.
    for (const TextMatch &m : matches)
        out.append(QStringLiteral("%1:%2").arg(m.from).arg(text.mid(m.from, m.to - m.from)));
    return out;
}

// The letters of `word` on lines of their own, as some engines give a
// spaced-out heading.
QString letterALine(const QString &word)
{
    QStringList letters;
    for (const QChar c : word)
        letters.append(QString(c));
    // Breaks stand between letters and not after the last, so letter n is at offset 3n, and a word
    // of seven letters takes 19 characters.
    return letters.join(QStringLiteral("\r\n"));
}

// The non-joiner U+200C is the third character. The rows below take it out, or put a space in its
// place, to make the other ways the word can be written.
const QString persianWant = QStringLiteral("\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"); // mi-khaham
const QString persianBook = QStringLiteral("\u06A9\u062A\u0627\u0628"); // ketab
const QString persianGood = QStringLiteral("\u062E\u0648\u0628"); // khub

} // namespace

// Rows go through the whole path a search takes: foldPageText turns the page's text into a plain
// form and keeps, for each folded character, where it came from; findMatches folds the query,
// searches, and answers in offsets of the original text; matchRects turns such a range into one
// rectangle a line. Texts and boxes are made by hand, so the cases do not depend on what a PDF
// engine gives.
class TestSearchFolding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void finds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("exactAccents");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QStringList>("expected");

        const QString hearts = QStringLiteral("coracao, CORAÇÃO e coração");
        QTest::newRow("no accents typed") << hearts << QStringLiteral("coracao") << false << false
                                          << QStringList { "0:coracao", "9:CORAÇÃO", "19:coração" };
        // Accents in the query ask for nothing more while accents are not exact: the plain
        // "coracao" is found as well.
        QTest::newRow("accents typed") << hearts << QStringLiteral("Coração") << false << false
                                       << QStringList { "0:coracao", "9:CORAÇÃO", "19:coração" };
        // Exact accents still leave case folded, so the capitals match and only the plain spelling
        // drops out.
        QTest::newRow("accents exact") << hearts << QStringLiteral("coração") << true << false
                                       << QStringList { "9:CORAÇÃO", "19:coração" };
        QTest::newRow("accents exact, none typed")
            << hearts << QStringLiteral("coracao") << true << false << QStringList { "0:coracao" };
        // The cedilla and the tilde are characters of their own here, so seven letters typed match
        // nine in the book. The range has to take in both marks.
        QTest::newRow("decomposed in the book")
            << QStringLiteral("o corac\u0327a\u0303o") << QStringLiteral("coração") << false << false
            << QStringList { QStringLiteral("2:corac\u0327a\u0303o") };
        // Exact accents compare the letter, not its encoding: "c" with a combining cedilla equals
        // the single "ç" that was typed.
        QTest::newRow("decomposed, accents exact")
            << QStringLiteral("o corac\u0327a\u0303o") << QStringLiteral("coração") << true << false
            << QStringList { QStringLiteral("2:corac\u0327a\u0303o") };
        // The "ç" at 0 must not match as a "c" with something after it. Only the plain "c" of
        // "casa", at 6, does.
        QTest::newRow("exact: a letter is not its accented form")
            << QStringLiteral("ção e casa") << QStringLiteral("c") << true << false << QStringList { "6:c" };
        QTest::newRow("case") << QStringLiteral("O FAROL e o Farol") << QStringLiteral("farol") << false
                              << false << QStringList { "2:FAROL", "12:Farol" };

        // One character folds to two letters, so the six typed match five in the text. The match
        // starts at the ligature itself, at 2, since the engine has no offset for the "i" inside
        // it.
        QTest::newRow("ligature fi") << QStringLiteral("a \uFB01cção") << QStringLiteral("ficcao") << false
                                     << false << QStringList { QStringLiteral("2:\uFB01cção") };
        QTest::newRow("ligature fl") << QStringLiteral("\uFB02or") << QStringLiteral("flor") << false << false
                                     << QStringList { QStringLiteral("0:\uFB02or") };
        QTest::newRow("ligatures ff ffi ffl")
            << QStringLiteral("e\uFB00eito su\uFB03xo a\uFB04ito") << QStringLiteral("effeito") << false
            << false << QStringList { QStringLiteral("0:e\uFB00eito") };
        QTest::newRow("ligature ffi") << QStringLiteral("su\uFB03xo") << QStringLiteral("suffixo") << false
                                      << false << QStringList { QStringLiteral("0:su\uFB03xo") };
        QTest::newRow("ligature ffl") << QStringLiteral("a\uFB04ito") << QStringLiteral("afflito") << false
                                      << false << QStringList { QStringLiteral("0:a\uFB04ito") };
        // U+FB05 and U+FB06 are different characters, and both fold to "st".
        QTest::newRow("ligatures of st")
            << QStringLiteral("\uFB05ar \uFB06ar") << QStringLiteral("star") << false << false
            << QStringList { QStringLiteral("0:\uFB05ar"), QStringLiteral("4:\uFB06ar") };
        // The ligature must count as letters of the word for the whole-word test. The space before
        // it and the full stop after "ção" are the edges.
        QTest::newRow("word across ligature, whole")
            << QStringLiteral("a \uFB01cção.") << QStringLiteral("ficção") << true << true
            << QStringList { QStringLiteral("2:\uFB01cção") };

        // The hyphen and the break vanish from the folded text but stay in the match: seven
        // letters typed, ten characters marked, from 2.
        QTest::newRow("hyphenated at a line's end")
            << QStringLiteral("o cora-\r\nção dela") << QStringLiteral("coração") << false << false
            << QStringList { QStringLiteral("2:cora-\r\nção") };
        // The spaces after the hyphen and the indent of the next line go with the break. As a
        // whole word it also shows that the join leaves no word edge in the middle.
        QTest::newRow("hyphenated, indented rest, whole word")
            << QStringLiteral("o cora-  \n   ção dela") << QStringLiteral("coracao") << false << true
            << QStringList { QStringLiteral("2:cora-  \n   ção") };
        QTest::newRow("soft hyphen at a line's end")
            << QStringLiteral("o cora\u00AD\nção") << QStringLiteral("coração") << false << false
            << QStringList { QStringLiteral("2:cora\u00AD\nção") };
        // Only a hyphen at a line's end is dropped. Dropping this one would fold the text to
        // "bemvindo".
        QTest::newRow("hyphen within a line stays")
            << QStringLiteral("bem-vindo") << QStringLiteral("bem-vindo") << false << false
            << QStringList { "0:bem-vindo" };
        // The dash has a space before it and a capital after the break, so it stays, and the break
        // folds to the space typed after it.
        QTest::newRow("a dash before a new sentence is not a join")
            << QStringLiteral("fim -\nOutro") << QStringLiteral("fim - outro") << false << false
            << QStringList { QStringLiteral("0:fim -\nOutro") };

        QTest::newRow("zero-width joiner") << QStringLiteral("ca\u200Dsa") << QStringLiteral("casa") << false
                                           << false << QStringList { QStringLiteral("0:ca\u200Dsa") };
        // This row and the next drop the non-joiner on either side, the book's or the query's, so
        // a reader need not know which way the book writes it.
        QTest::newRow("non-joiner in the book, none typed")
            << persianWant << QString(persianWant).remove(QChar(0x200C)) << false << false
            << QStringList { QStringLiteral("0:") + persianWant };
        QTest::newRow("non-joiner typed, none in the book")
            << QString(persianWant).remove(QChar(0x200C)) << persianWant << false << false
            << QStringList { QStringLiteral("0:") + QString(persianWant).remove(QChar(0x200C)) };
        // The two rows that follow are a pair: both have a space between Persian letters and a
        // query without one. The first must match and the second must not, so dropping such spaces
        // everywhere would be wrong, as would keeping them all.
        const QString spaced = QString(persianWant).replace(QChar(0x200C), u' ');
        QTest::newRow("non-joiner the engine made a space")
            << spaced << persianWant << false << false << QStringList { QStringLiteral("0:") + spaced };
        QTest::newRow("a space between two words stays")
            << persianBook + u' ' + persianGood << persianBook + persianGood << false << false
            << QStringList {};

        // Any run of white space folds to one space, breaks and tabs included. The match still
        // covers the whole run, here two breaks and two spaces.
        QTest::newRow("white space runs")
            << QStringLiteral("um \t dois\n\n  tres") << QStringLiteral("dois tres") << false << false
            << QStringList { QStringLiteral("5:dois\n\n  tres") };
        // The query is folded like the page: spaces around it go, and those inside become one. A
        // no-break space in the book equals a plain one.
        QTest::newRow("typed with spaces around")
            << QStringLiteral("um\u00A0dois") << QStringLiteral("  um  dois ") << false << false
            << QStringList { QStringLiteral("0:um\u00A0dois") };

        const QString des = QStringLiteral("de pode desde (de) de, adequação de");
        QTest::newRow("inside words")
            << des << QStringLiteral("de") << false << false
            << QStringList { "0:de", "5:de", "8:de", "11:de", "15:de", "19:de", "24:de", "33:de" };
        // The same text as the row before. Brackets and the comma are word edges, so 15 and 19
        // stay, while the hits inside "pode", "desde" and "adequação" go.
        QTest::newRow("whole words") << des << QStringLiteral("de") << false << true
                                     << QStringList { "0:de", "15:de", "19:de", "33:de" };
        QTest::newRow("whole words, accents dropped")
            << QStringLiteral("é e É, é.") << QStringLiteral("e") << false << true
            << QStringList { "0:é", "2:e", "4:É", "7:é" };
        // A hyphen is a word edge, so the second half of "guarda-chuva" counts. "chuvas" does not,
        // because of its last letter.
        QTest::newRow("whole words, hyphen")
            << QStringLiteral("guarda-chuva chuvas") << QStringLiteral("chuva") << false << true
            << QStringList { "7:chuva" };

        // "Sumário" takes 19 characters and the break two, so the second part starts at 21. Its
        // "O" is the fourth character, at 21 + 9 = 30, and its "f" the sixth, at 21 + 15 = 36.
        const QString contents = letterALine(QStringLiteral("Sumário")) + QStringLiteral("\r\n")
            + letterALine(QStringLiteral("5. O farol acende"));
        QTest::newRow("a letter a line") << contents << QStringLiteral("farol") << false << false
                                         << QStringList { "36:f\r\na\r\nr\r\no\r\nl" };
        QTest::newRow("a letter a line, heading")
            << contents << QStringLiteral("sumario") << false << false
            << QStringList { QStringLiteral("0:S\r\nu\r\nm\r\ná\r\nr\r\ni\r\no") };
        // The space has a line of its own and must survive the joining of letters, or the query's
        // space would have nothing to match.
        QTest::newRow("a letter a line, whole words")
            << contents << QStringLiteral("o farol") << false << true
            << QStringList { "30:O\r\n \r\nf\r\na\r\nr\r\no\r\nl" };
        // The engine's text of a contents page set letter by letter: now
        // and then two or three letters a line, no spaces.
        const QString engineContents
            = QStringLiteral("S\r\nu\r\nm\r\ná\r\nr\r\ni\r\no\r\n1. R\r\nu\r\nm\r\no\r\n4\r\n5. "
                             "O\r\nfa\r\nr\r\no\r\nl\r\na\r\nc"
                             "\r\ne\r\nn\r\nd\r\ne\r\n8\r\n8");
        // The "O" and the "fa" have only a break between them, so nothing in the text tells that a
        // word starts there. The row therefore asks for part of a word; partsLettersByTheirBoxes
        // covers the whole one.
        QTest::newRow("a letter or two a line")
            << engineContents << QStringLiteral("farol") << false << false
            << QStringList {
                   QStringLiteral("%1:fa\r\nr\r\no\r\nl").arg(engineContents.indexOf(QStringLiteral("fa")))
               };
        // A line of one letter is not enough to join lines: beside longer ones the breaks around
        // "e" are spaces. Joined, the text would read "casaea".
        QTest::newRow("a short line among long ones is a word")
            << QStringLiteral("a casa\ne\na rua") << QStringLiteral("casa e a") << false << true
            << QStringList { QStringLiteral("2:casa\ne\na") };

        // Spaces alone fold to an empty query, which has to find nothing instead of matching at
        // each position.
        QTest::newRow("nothing typed") << hearts << QStringLiteral("  ") << false << false << QStringList {};
        // The search goes on from the end of a match, not from its second letter, so the pair at 1
        // is not reported.
        QTest::newRow("not overlapping") << QStringLiteral("aaaa") << QStringLiteral("aa") << false << false
                                         << QStringList { "0:aa", "2:aa" };
    }

    void finds()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(bool, exactAccents);
        QFETCH(bool, wholeWords);
        QFETCH(QStringList, expected);
        const FoldedText folded = foldPageText(text, exactAccents);
        // findMatches looks up the original range through these two lists by folded position, so
        // both must have one entry for each folded character, also where one character became two
        // or several became none.
        QCOMPARE(folded.from.size(), folded.text.size());
        QCOMPARE(folded.to.size(), folded.text.size());
        QCOMPARE(described(text, findMatches(folded, query, { exactAccents, wholeWords })), expected);
    }

    // Where the engine wrote a space for a non-joiner, the letters either
    // side touch, where a word's space parts them; the engine gives the
    // spaces it makes an empty box.
    void tellsANonJoinerByItsBoxes_data()
    {
        // The rows cross the two columns, and the count follows the gap alone. An empty box for
        // the space must not change the answer either way.
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<bool>("emptySpaceBox");
        QTest::addColumn<int>("found");
        QTest::newRow("touching") << 0.0 << false << 1;
        QTest::newRow("touching, the space's box empty") << 0.0 << true << 1;
        QTest::newRow("a word's gap") << 3.0 << false << 0;
        QTest::newRow("a word's gap, the space's box empty") << 3.0 << true << 0;
    }

    void tellsANonJoinerByItsBoxes()
    {
        QFETCH(qreal, gap);
        QFETCH(bool, emptySpaceBox);
        QFETCH(int, found);
        const QString text = persianBook + u' ' + persianGood;
        // Right to left, five points a letter, 12 high.
        QList<QRectF> boxes;
        // The first word's four letters reach down to 180. With no gap the next letter ends at 180
        // and touches; with a gap of 3 it ends at 177, which leaves a word's space.
        qreal right = 200;
        for (const QChar c : text) {
            const qreal width = c == u' ' ? gap : 5;
            // The empty box lies far from the line, so the distance has to be taken between the
            // letters on either side. The pen still moves by the gap, and the letters stand the
            // same in both cases.
            boxes.append(c == u' ' && emptySpaceBox ? QRectF(0, 842, 0, 0)
                                                    : QRectF(right - width, 100, width, 12));
            right -= width;
        }
        const FoldedText folded = foldPageText(text, false, boxes);
        // From the text alone this space stays and the joined query finds nothing, as a row of
        // finds() shows. Touching boxes are what turns it into a match.
        QCOMPARE(findMatches(folded, persianBook + persianGood, {}).size(), found);
    }

    // Letters a line carry no spaces; their boxes show where words part.
    void partsLettersByTheirBoxes_data()
    {
        QTest::addColumn<bool>("withBoxes");
        QTest::addColumn<int>("found");
        QTest::newRow("boxes") << true << 1;
        QTest::newRow("text alone") << false << 0;
    }

    void partsLettersByTheirBoxes()
    {
        QFETCH(bool, withBoxes);
        QFETCH(int, found);
        const QStringList lines { QStringLiteral("O"), QStringLiteral("fa"), QStringLiteral("r"),
                                  QStringLiteral("o"), QStringLiteral("l"),  QStringLiteral("a"),
                                  QStringLiteral("c") };
        // Five points a letter, a word's space of four before "fa" and "a".
        QList<QRectF> boxes;
        // The "O" ends at 77 and "fa" starts at 81; "fa", "r", "o" and "l" then touch up to 106,
        // and the next "a" starts at 110. The two gaps of 4 mark off "farol".
        qreal x = 72;
        for (const QString &line : lines) {
            if (line == u"fa" || line == u"a")
                x += 4;
            for (qsizetype i = 0; i < line.size(); ++i, x += 5)
                boxes.append(QRectF(x, 100, 5, 12));
            // This box and the next stand for the two characters of the break, with no width,
            // which keeps the list in step with the text.
            boxes.append(QRectF(x, 100, 0, 12));
            boxes.append(QRectF(x, 100, 0, 12));
        }
        const QString text = lines.join(QStringLiteral("\r\n"));
        // join() puts no break after the last line, so the last two boxes have no character: 22
        // boxes are cut to the text's 20.
        boxes.resize(text.size());
        const FoldedText folded = foldPageText(text, false, withBoxes ? boxes : QList<QRectF> {});
        // Without boxes the letters run on as one word, "Ofarolac", so "farol" is not whole there.
        // The next check shows that the letters are found in both cases, and only the word's edges
        // depend on the boxes.
        QCOMPARE(findMatches(folded, QStringLiteral("farol"), { false, true }).size(), found);
        QCOMPARE(findMatches(folded, QStringLiteral("farol"), { false, false }).size(), 1);
    }

    void marksEachLine_data()
    {
        // Expected rectangles are unions, not sums of widths. In the first row the boxes span 10
        // to 26 and 98 to 110, gaps included; in the italic one 10 to 25, though the widths add up
        // to 19. In the two-line row the break's box has no width and leaves the first line's
        // rectangle ending at 310.
        QTest::addColumn<QList<QRectF>>("boxes");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<QRectF>>("expected");

        // Letters with gaps between them, one taller.
        QTest::newRow("one line, gaps and heights")
            << QList<QRectF> { { 10, 100, 4, 10 }, { 16, 98, 4, 12 }, { 22, 100, 4, 10 } } << 0 << 3
            << QList<QRectF> { { 10, 98, 16, 12 } };
        // Slanted letters overlap their neighbours' boxes.
        QTest::newRow("italic") << QList<QRectF> {
            { 10, 100, 6, 10 }, { 14, 100, 6, 10 }, { 18, 100, 7, 10 }
        } << 0 << 3 << QList<QRectF> { { 10, 100, 15, 10 } };
        // "cora-", a break, "ção" on the next line.
        QTest::newRow("two lines") << QList<QRectF> { { 300, 100, 5, 10 },
                                                      { 305, 100, 5, 10 },
                                                      { 310, 100, 0, 10 },
                                                      { 72, 114, 5, 10 },
                                                      { 77, 114, 5, 10 } }
                                   << 0 << 5 << QList<QRectF> { { 300, 100, 10, 10 }, { 72, 114, 10, 10 } };
        // The range is half-open: 1 to 2 is the second box alone.
        QTest::newRow("only part of the boxes")
            << QList<QRectF> { { 10, 100, 4, 10 }, { 14, 100, 4, 10 }, { 18, 100, 4, 10 } } << 1 << 2
            << QList<QRectF> { { 14, 100, 4, 10 } };
        // An end beyond the list is cut to the boxes there are, so a text longer than its boxes
        // still gets its marks.
        QTest::newRow("past the boxes")
            << QList<QRectF> { { 10, 100, 4, 10 } } << 0 << 5 << QList<QRectF> { { 10, 100, 4, 10 } };
    }

    void marksEachLine()
    {
        QFETCH(QList<QRectF>, boxes);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<QRectF>, expected);
        // The lists are compared in order, so the rectangles have to come in the order of the
        // lines in the text.
        QCOMPARE(matchRects(boxes, { from, to }), expected);
    }
};

QTEST_GUILESS_MAIN(TestSearchFolding)
#include "test_search_folding.moc"
