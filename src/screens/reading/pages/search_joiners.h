#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace velira {

// A mark that combines with the letter before it (an accent, a cedilla).
bool isCombiningMark(char32_t c);

// The horizontal distance between two boxes, 0 where they overlap.
qreal horizontalGap(const QRectF &a, const QRectF &b);

// Whether the space at `at` of `text`, between two Arabic letters of the
// line [lineStart, lineEnd), stands for a zero-width non-joiner the engine
// wrote as a space. `boxes`, one a character when known, tell it by the
// letters either side touching; without them Persian's joined prefixes and
// plural suffixes, which never stand alone, tell it.
bool isJoinerSpace(const QString &text, int at, int lineStart, int lineEnd, const QList<QRectF> &boxes);

} // namespace velira
