/*
 * Works out caret moves from the text and the offsets where its shown lines begin, keeping no
 * state between calls. The caret is first clamped to the text and placed on a line; words come
 * from Qt's boundary finder.
 */
#include "text_caret.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace velira {

namespace {

qsizetype lineOf(const QList<int> &lineStarts, int caret)
{
    const auto after = std::upper_bound(lineStarts.cbegin(), lineStarts.cend(), caret);
    return std::max<qsizetype>(0, (after - lineStarts.cbegin()) - 1);
}

int lineEnd(const QString &text, const QList<int> &lineStarts, qsizetype line)
{
    int end = line + 1 < lineStarts.size() ? lineStarts[line + 1] : int(text.size());
    // A line that wraps keeps its last space; a paragraph its break.
    while (end > lineStarts[line] && line + 1 < lineStarts.size() && text.at(end - 1).isSpace())
        --end;
    return end;
}

int wordStart(const QString &text, int caret, bool forward)
{
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(caret);
    // Ends of words are boundaries too and are skipped: in "Hello world", going forward from 0
    // passes 5 and stops at 6.
    while (true) {
        const qsizetype at = forward ? words.toNextBoundary() : words.toPreviousBoundary();
        if (at < 0)
            return forward ? int(text.size()) : 0;
        if (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
            return int(at);
    }
}

} // namespace

int stepCaret(const QString &text, const QList<int> &lineStarts, int caret, CaretStep step)
{
    const int size = int(text.size());
    caret = std::clamp(caret, 0, size);
    const QList<int> starts = lineStarts.isEmpty() ? QList<int> { 0 } : lineStarts;
    const qsizetype line = lineOf(starts, caret);
    switch (step) {
    case CaretStep::CharacterBack:
        return std::max(0, caret - 1);
    case CaretStep::CharacterForward:
        return std::min(size, caret + 1);
    case CaretStep::WordBack:
        return wordStart(text, caret, false);
    case CaretStep::WordForward:
        return wordStart(text, caret, true);
    case CaretStep::LineUp:
    case CaretStep::LineDown: {
        const qsizetype to = step == CaretStep::LineUp ? line - 1 : line + 1;
        if (to < 0)
            return 0;
        if (to >= starts.size())
            return size;
        // With "Hello world" broken at 6, moving down from 4 keeps column 4 and lands on 10. A
        // shorter line stops the caret at its end.
        const int column = caret - starts[line];
        return std::min(starts[to] + column, lineEnd(text, starts, to));
    }
    case CaretStep::LineStart:
        return starts[line];
    case CaretStep::LineEnd:
        return lineEnd(text, starts, line);
    case CaretStep::TextStart:
        return 0;
    case CaretStep::TextEnd:
        return size;
    }
    return caret;
}

} // namespace velira
