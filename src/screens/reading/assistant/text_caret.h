#pragma once

#include <QList>
#include <QString>

namespace velira {

// Where the caret of a read-only text goes for each key that moves it.
enum class CaretStep {
    CharacterBack,
    CharacterForward,
    WordBack,
    WordForward,
    LineUp,
    LineDown,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd,
};

// The caret's place in `text` after `step` from `caret`. `lineStarts` holds
// the offset where each shown line begins, the first being 0; a line goes
// up or down to the same column, or its end when shorter.
int stepCaret(const QString &text, const QList<int> &lineStarts, int caret, CaretStep step);

} // namespace velira
