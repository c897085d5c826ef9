#pragma once

#include <QAccessible>
#include <QList>
#include <QRectF>
#include <QString>

#include <functional>
#include <utility>

namespace velira {

// The text of one page as a screen reader is given it: lines joined by
// "\n", in the engine's order, and one box a character, in points as the
// engine reports them (see PageMark), the line breaks' boxes empty.
struct PageText
{
    QString text;
    QList<QRectF> boxes;

    bool isEmpty() const { return text.trimmed().isEmpty(); }
};

// One line of a page as the engine gives it: its text and the boxes of its
// runs (one for each piece of text drawn at once), in points.
struct PageTextLine
{
    QString text;
    QList<QRectF> runs;
};

// `lines` as the engine gives them, in reading order: on some rotated pages
// the engine gives them last first, and then more steps from a line to the
// next go up the page (in the engine's axes) than down.
QList<PageTextLine> inReadingOrder(QList<PageTextLine> lines);

// The lines as one PageText. The engine gives boxes for runs only (a box a
// character costs one engine call each); a character's box is its share of
// its line's runs by its `advance` (the width of the character in any font
// of similar proportions), so it lies on the character or very near it.
PageText pageTextOf(const QList<PageTextLine> &lines, const std::function<qreal(QChar)> &advance);

// The unit of `boundary` around `offset` of `text`, as [start, end):
// a character (a whole grapheme), a word with the spaces after it, a
// sentence (line breaks inside a paragraph do not end one), a line with
// its "\n", or a paragraph (a run of lines that follow each other at the
// page's usual spacing). NoBoundary: the whole text.
std::pair<int, int> pageTextUnit(const PageText &text, int offset, QAccessible::TextBoundaryType boundary);
// The unit just before the one at `offset`, and just after it; (-1, -1)
// when there is none.
std::pair<int, int> pageTextUnitBefore(const PageText &text, int offset,
                                       QAccessible::TextBoundaryType boundary);
std::pair<int, int> pageTextUnitAfter(const PageText &text, int offset,
                                      QAccessible::TextBoundaryType boundary);

// Where each paragraph of `text` begins.
QList<int> paragraphStarts(const PageText &text);

} // namespace velira
