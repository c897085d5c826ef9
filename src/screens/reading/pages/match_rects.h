#pragma once

#include "search_folding.h"

#include <QList>
#include <QRectF>

namespace velira {

// One rectangle for each line `match` spans, over its characters' `boxes`
// (one a character of the engine's text, in points): each the union of its
// characters' boxes on that line, so a mark covers the whole word, gaps
// between letters and slanted letters included. Empty boxes (line breaks,
// invisible characters) take no part.
QList<QRectF> matchRects(const QList<QRectF> &boxes, TextMatch match);

} // namespace velira
