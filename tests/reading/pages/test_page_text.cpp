// The units a screen reader moves by over a page's text, and where the
// characters stand, with no engine: lines and their boxes made by hand.
#include "screens/reading/pages/page_text.h"

#include <QTest>

using namespace velira;

// Lets the enum travel through QTest's data tables: addColumn and QFETCH carry values as QVariant
// and refuse a type not declared to the meta-type system. The macro specialises a Qt template, so
// it has to stay at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

namespace {

// Lines 20 points apart, a point a character (every character as wide),
// with a wider gap before "Outro paragrafo".
PageText sample()
{
    // With a break after the first two lines, the first line takes offsets 0 to 29, the second 31
    // to 49 and the third 51 to 71, with breaks at 30 and 50. The text is 72 characters long. The
    // offsets in the tests below count on this, so a changed word here moves them.
    const QStringList lines { QStringLiteral("Era uma vez um leitor. Ele lia"),
                              QStringLiteral("muito, dia e noite."),
                              QStringLiteral("Outro paragrafo aqui.") };
    // The first gap is 20 points and the second 40, which is what makes the third line a paragraph
    // of its own.
    const QList<qreal> tops { 100, 120, 160 };
    QList<PageTextLine> made;
    for (qsizetype i = 0; i < lines.size(); ++i)
        made.append({ lines.at(i), { QRectF(72, tops.at(i), lines.at(i).size(), 12) } });
    // Each run is as many points wide as it has characters, so with equal advances character n of
    // a line stands at 72 + n.
    return pageTextOf(made, [](QChar) { return 1.0; });
}

} // namespace

class TestPageText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void joinsLinesWithTheirBoxes()
    {
        const PageText page = sample();
        QCOMPARE(
            page.text,
            QStringLiteral("Era uma vez um leitor. Ele lia\nmuito, dia e noite.\nOutro paragrafo aqui."));
        // One box for each character, breaks included, so an offset into the text is also an index
        // into the boxes.
        QCOMPARE(page.boxes.size(), page.text.size());
        // The fifth character of the first line, a point wide from 72.
        QCOMPARE(page.boxes.at(4), QRectF(76, 100, 1, 12));
        // The break stands at its line's end, with no width.
        QCOMPARE(page.boxes.at(30), QRectF(102, 100, 0, 12));
        // Offset 31 is the first character after the break, so its box starts again at the left
        // edge, on the second line's top.
        QCOMPARE(page.boxes.at(31), QRectF(72, 120, 1, 12));
    }

    // Characters share their run by their advance, each on its own part.
    void sharesARunByAdvance()
    {
        // The advances 2 and 1 are shares, not points: the run of 30 divides by their sum, 3,
        // giving 20 to the "m" and 10 to the "i", which starts where the "m" ends.
        const PageText page = pageTextOf({ { QStringLiteral("mi"), { QRectF(10, 0, 30, 10) } } },
                                         [](QChar c) { return c == u'm' ? 2.0 : 1.0; });
        QCOMPARE(page.boxes.at(0), QRectF(10, 0, 20, 10));
        QCOMPARE(page.boxes.at(1), QRectF(30, 0, 10, 10));
    }

    void units_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Takes the expected units as UTF-8 text instead of offsets, so a failing row shows the
        // words it got. An empty string stands for no unit on that side.
        const auto row = [](const char *name, int offset, QAccessible::TextBoundaryType boundary,
                            const char *at, const char *before, const char *after) {
            QTest::newRow(name) << offset << boundary << QString::fromUtf8(at) << QString::fromUtf8(before)
                                << QString::fromUtf8(after);
        };
        row("character", 4, QAccessible::CharBoundary, "u", " ", "m");
        row("word, inside it", 5, QAccessible::WordBoundary, "uma ", "Era ", "vez ");
        // Offset 7 is the space after "uma". A word owns the space that follows it, so the unit is
        // 4 to 8, the same as from inside the word.
        row("word, on its space", 7, QAccessible::WordBoundary, "uma ", "Era ", "vez ");
        // The break counts as the space after "lia", so the word runs from 27 to 31 and the next
        // one starts on the second line.
        row("word, across a line", 29, QAccessible::WordBoundary, "lia\n", "Ele ", "muito, ");
        // A line break does not end a sentence: from offset 25 the unit runs from 23 to 51, taking
        // in both breaks.
        row("sentence across lines", 25, QAccessible::SentenceBoundary, "Ele lia\nmuito, dia e noite.\n",
            "Era uma vez um leitor. ", "Outro paragrafo aqui.");
        row("line", 35, QAccessible::LineBoundary, "muito, dia e noite.\n",
            "Era uma vez um leitor. Ele lia\n", "Outro paragrafo aqui.");
        row("paragraph", 3, QAccessible::ParagraphBoundary,
            "Era uma vez um leitor. Ele lia\nmuito, dia e noite.\n", "", "Outro paragrafo aqui.");
        // Offset 72 is one past the last character, where a caret can stand. It still belongs to
        // the last line, and nothing follows.
        row("last line, at the end", 72, QAccessible::LineBoundary, "Outro paragrafo aqui.",
            "muito, dia e noite.\n", "");
        // The whole text is one unit whatever the offset, so there is none before or after it.
        row("whole text", 10, QAccessible::NoBoundary,
            "Era uma vez um leitor. Ele lia\nmuito, dia e noite.\nOutro paragrafo aqui.", "", "");
    }

    void units()
    {
        QFETCH(int, offset);
        QFETCH(QAccessible::TextBoundaryType, boundary);
        QFETCH(QString, at);
        QFETCH(QString, before);
        QFETCH(QString, after);
        const PageText page = sample();
        // A unit is a half-open range of offsets, and a negative start means there is none. The
        // null string returned then compares equal to the empty one in the row.
        const auto text = [&page](std::pair<int, int> unit) {
            return unit.first < 0 ? QString() : page.text.mid(unit.first, unit.second - unit.first);
        };
        const std::pair<int, int> unit = pageTextUnit(page, offset, boundary);
        QCOMPARE(text(unit), at);
        // The unit may not start after the character asked about. The offset is held to the last
        // character first, so 72 is checked as 71.
        QVERIFY(unit.first <= std::min(offset, int(page.text.size()) - 1));
        QCOMPARE(text(pageTextUnitBefore(page, offset, boundary)), before);
        QCOMPARE(text(pageTextUnitAfter(page, offset, boundary)), after);
    }

    void readingOrder_data()
    {
        QTest::addColumn<QList<qreal>>("tops");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("down the page") << QList<qreal> { 100, 120, 140 } << QStringList { "a", "b", "c" };
        // The step back up from 120 to 100 is a new column, not a wrong order, so the lines stay
        // as given. Sorting by top would read "a", "c", "b", "d".
        QTest::newRow("two columns") << QList<qreal> { 100, 120, 100, 120 }
                                     << QStringList { "a", "b", "c", "d" };
        QTest::newRow("last first") << QList<qreal> { 140, 120, 100 } << QStringList { "c", "b", "a" };
    }

    void readingOrder()
    {
        QFETCH(QList<qreal>, tops);
        QFETCH(QStringList, order);
        QList<PageTextLine> lines;
        // Each line is named by its place in the input, so the letters read back show how the
        // lines were moved. All share the same left edge, leaving only tops and input order to go
        // by.
        for (qsizetype i = 0; i < tops.size(); ++i)
            lines.append({ QString(QChar(char16_t(u'a' + i))), { QRectF(72, tops.at(i), 10, 12) } });
        QStringList read;
        for (const PageTextLine &line : inReadingOrder(lines))
            read.append(line.text);
        QCOMPARE(read, order);
    }

    void paragraphs_data()
    {
        QTest::addColumn<QList<qreal>>("tops");
        QTest::addColumn<QList<int>>("starts");
        // Each line is "abc" and a break, four characters, so the lines start at 0, 4 and 8. The
        // third starts a paragraph when its gap is 40 after one of 20, or when it goes back up the
        // page.
        QTest::newRow("even lines") << QList<qreal> { 100, 120, 140 } << QList<int> { 0 };
        QTest::newRow("a wide gap") << QList<qreal> { 100, 120, 160 } << QList<int> { 0, 8 };
        QTest::newRow("up to a new column") << QList<qreal> { 100, 120, 100 } << QList<int> { 0, 8 };
    }

    void paragraphs()
    {
        QFETCH(QList<qreal>, tops);
        QFETCH(QList<int>, starts);
        QList<PageTextLine> lines;
        for (const qreal top : tops)
            lines.append({ QStringLiteral("abc"), { QRectF(72, top, 30, 12) } });
        QCOMPARE(paragraphStarts(pageTextOf(lines, [](QChar) { return 1.0; })), starts);
    }
};

QTEST_GUILESS_MAIN(TestPageText)
#include "test_page_text.moc"
