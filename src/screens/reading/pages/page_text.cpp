/*
 * Builds a page's text with one box per character from lines and their ink runs, then cuts it into
 * characters, words, sentences, lines or paragraphs for accessibility queries. inReadingOrder
 * settles the order of the lines and pageTextOf joins them with line breaks; the unit functions
 * work on that result alone. Each kind of unit is a rising list of start offsets beginning with 0,
 * and a unit runs up to the next start or the end of the text. Paragraphs come from the boxes, and
 * sentences depend on paragraphs. The lists are worked out anew on every query.
 */
#include "page_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace velira {

namespace {

// A gap between two lines this much wider than the page's usual one
// begins a paragraph: books mark paragraphs with space, not characters.
constexpr qreal paragraphGap = 1.4;

// The end of the text is a boundary but starts nothing, so it is left out. Empty text still yields
// 0, since pageTextUnit needs a start at or before every offset.
QList<int> finderStarts(QTextBoundaryFinder::BoundaryType type, const QString &text)
{
    QList<int> starts;
    QTextBoundaryFinder finder(type, text);
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary())
        starts.append(int(at));
    if (starts.isEmpty() || starts.constFirst() != 0)
        starts.prepend(0);
    return starts;
}

// Keeps only boundaries that stand before a letter or digit, so spaces and punctuation belong to
// the word before them: "Hi, you" starts at 0 and 4. Offset 0 stays a start even when the text
// opens with a space.
QList<int> wordStarts(const QString &text)
{
    QList<int> starts { 0 };
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    for (qsizetype at = 0; at >= 0 && at < text.size(); at = finder.toNextBoundary()) {
        if (at > 0 && text.at(at).isLetterOrNumber())
            starts.append(int(at));
    }
    return starts;
}

// A break belongs to the line it ends, and one that closes the text opens no further line:
// "ab\ncd\n" starts at 0 and 3.
QList<int> lineStarts(const QString &text)
{
    QList<int> starts { 0 };
    for (qsizetype at = text.indexOf(u'\n'); at >= 0 && at + 1 < text.size();
         at = text.indexOf(u'\n', at + 1))
        starts.append(int(at + 1));
    return starts;
}

QList<int> sentenceStarts(const PageText &page)
{
    // Lines of one paragraph join with a space, so the finder reads one
    // sentence across them; the text keeps its length and offsets.
    QString joined = page.text;
    // Breaks that end a paragraph stay, so a heading without a full stop does not run into the
    // sentence below it.
    const QList<int> paragraphs = paragraphStarts(page);
    for (qsizetype at = 0; at < joined.size(); ++at) {
        if (joined.at(at) == u'\n' && !paragraphs.contains(int(at + 1)))
            joined[at] = u' ';
    }
    return finderStarts(QTextBoundaryFinder::Sentence, joined);
}

QList<int> unitStarts(const PageText &page, QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case QAccessible::CharBoundary:
        return finderStarts(QTextBoundaryFinder::Grapheme, page.text);
    case QAccessible::WordBoundary:
        return wordStarts(page.text);
    case QAccessible::SentenceBoundary:
        return sentenceStarts(page);
    case QAccessible::LineBoundary:
        return lineStarts(page.text);
    case QAccessible::ParagraphBoundary:
        return paragraphStarts(page);
    case QAccessible::NoBoundary:
        break;
    }
    return { 0 };
}

// Null when no character in the range has an area, which is how paragraphStarts knows a blank
// line. The line's own break has no width and so never counts.
QRectF lineBox(const PageText &page, int start, int end)
{
    QRectF box;
    for (int at = start; at < end && at < page.boxes.size(); ++at) {
        const QRectF &glyph = page.boxes.at(at);
        if (glyph.width() > 0 && glyph.height() > 0)
            box = box.isNull() ? glyph : box.united(glyph);
    }
    return box;
}

} // namespace

// Each pair of neighbouring lines with runs votes by whether the page goes up or down between
// them. One jump up to a new column is outvoted by the steps down within columns; only a majority
// of upward steps reverses the list, and a tie leaves it alone.
QList<PageTextLine> inReadingOrder(QList<PageTextLine> lines)
{
    int up = 0;
    int down = 0;
    const PageTextLine *before = nullptr;
    for (const PageTextLine &line : std::as_const(lines)) {
        if (line.runs.isEmpty())
            continue;
        if (before) {
            const qreal step = line.runs.constFirst().top() - before->runs.constFirst().top();
            up += step < 0 ? 1 : 0;
            down += step > 0 ? 1 : 0;
        }
        before = &line;
    }
    if (up > down)
        std::reverse(lines.begin(), lines.end());
    return lines;
}

// Keeps text and boxes the same length, one box per QChar, breaks included, so an offset indexes
// both.
PageText pageTextOf(const QList<PageTextLine> &lines, const std::function<qreal(QChar)> &advance)
{
    PageText page;
    QRectF lastRun;
    for (const PageTextLine &line : lines) {
        if (!page.text.isEmpty()) {
            page.text += u'\n';
            // A break stands at the end of its line, with no width.
            page.boxes.append(lastRun.isNull() ? QRectF()
                                               : QRectF(lastRun.right(), lastRun.top(), 0, lastRun.height()));
        }
        qreal total = 0;
        for (const QChar c : line.text)
            total += std::max<qreal>(0, advance(c));
        // The advances give only proportions; the runs give the real width. Advances 6 and 4 over
        // runs 60 and 40 wide make characters 60 and 40 wide.
        qreal inked = 0;
        for (const QRectF &run : line.runs)
            inked += run.width();
        qreal along = 0; // across the runs, as if laid end to end
        for (const QChar c : line.text) {
            const qreal width = total > 0 ? std::max<qreal>(0, advance(c)) / total * inked : 0;
            const qreal middle = along + width / 2;
            QRectF box;
            qreal runStart = 0;
            for (const QRectF &run : line.runs) {
                // A character goes whole to the run that holds its middle, cut at that run's right
                // edge. The last run takes whatever is left, so rounding cannot leave a character
                // without a box.
                if (middle < runStart + run.width() || &run == &line.runs.constLast()) {
                    const qreal left = run.left() + std::max<qreal>(0, along - runStart);
                    box = QRectF(left, run.top(), std::min(width, run.right() - left), run.height());
                    break;
                }
                runStart += run.width();
            }
            page.text += c;
            page.boxes.append(box);
            along += width;
        }
        // A line without runs leaves lastRun as it was, so the break after it stands where the
        // last line with runs ended.
        if (!line.runs.isEmpty())
            lastRun = line.runs.constLast();
    }
    return page;
}

QList<int> paragraphStarts(const PageText &page)
{
    const QList<int> lines = lineStarts(page.text);
    QList<QRectF> boxes;
    for (qsizetype i = 0; i < lines.size(); ++i)
        boxes.append(
            lineBox(page, lines.at(i), i + 1 < lines.size() ? lines.at(i + 1) : int(page.text.size())));
    // Distances from line top to line top. Steps up to a new column and steps beside blank lines
    // are left out, as they would distort the usual one.
    QList<qreal> pitches;
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        const qreal pitch = boxes.at(i).top() - boxes.at(i - 1).top();
        if (!boxes.at(i).isNull() && !boxes.at(i - 1).isNull() && pitch > 0)
            pitches.append(pitch);
    }
    std::sort(pitches.begin(), pitches.end());
    // The lower median, so a few wide gaps do not raise it: of 12, 12, 13 and 30 it takes 12, and
    // only 30 exceeds 12 * 1.4 = 16.8. Without any pitch it is 0, which turns the gap test off.
    const qreal usual = pitches.isEmpty() ? 0 : pitches.at((pitches.size() - 1) / 2);
    QList<int> starts { 0 };
    for (qsizetype i = 1; i < boxes.size(); ++i) {
        const QRectF &line = boxes.at(i);
        const QRectF &before = boxes.at(i - 1);
        if (line.isNull())
            continue; // a blank line ends its paragraph, the next line begins one
        const qreal pitch = line.top() - before.top();
        // After a blank line, across a wide gap, or up to a new column.
        if (before.isNull() || pitch <= 0 || (usual > 0 && pitch > usual * paragraphGap))
            starts.append(lines.at(i));
    }
    return starts;
}

std::pair<int, int> pageTextUnit(const PageText &page, int offset, QAccessible::TextBoundaryType boundary)
{
    const int length = int(page.text.size());
    if (boundary == QAccessible::NoBoundary)
        return { 0, length };
    if (offset >= length) {
        // At the very end: no character or word, the last line, sentence
        // or paragraph.
        if (length == 0 || boundary == QAccessible::CharBoundary || boundary == QAccessible::WordBoundary)
            return { length, length };
        offset = length - 1;
    }
    offset = std::max(0, offset);
    const QList<int> starts = unitStarts(page, boundary);
    // The first start beyond offset ends the unit, and the one before it begins it. With line
    // starts 0 and 3, offset 2 gives 0 to 3. The step back is valid because starts holds 0 and
    // offset is not negative.
    const auto next = std::upper_bound(starts.cbegin(), starts.cend(), offset);
    const int start = *std::prev(next);
    return { start, next == starts.cend() ? length : *next };
}

// Steps back from the start of the unit at offset, not from offset itself. At the end of the text
// a character or word query gives an empty unit there, so the one before is the last real one.
// Returns -1, -1 when nothing precedes.
std::pair<int, int> pageTextUnitBefore(const PageText &page, int offset,
                                       QAccessible::TextBoundaryType boundary)
{
    const int start = std::min(pageTextUnit(page, offset, boundary).first, int(page.text.size()));
    if (start <= 0 || boundary == QAccessible::NoBoundary)
        return { -1, -1 };
    return pageTextUnit(page, start - 1, boundary);
}

std::pair<int, int> pageTextUnitAfter(const PageText &page, int offset,
                                      QAccessible::TextBoundaryType boundary)
{
    // Units leave no gaps, so the end of this one is an offset inside the next.
    const int end = pageTextUnit(page, offset, boundary).second;
    if (end >= page.text.size() || boundary == QAccessible::NoBoundary)
        return { -1, -1 };
    return pageTextUnit(page, end, boundary);
}

} // namespace velira
