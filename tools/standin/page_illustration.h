#pragma once

#include <QRectF>

class QPainter;

namespace velira::standin {

// Illustrated pages of the sample books: a few kinds of picture, so the
// reader has photographs, drawings and charts to show beside the prose.
int illustrationKinds();

// Draws picture `kind` (0 .. illustrationKinds() - 1) filling `area`; the
// same kind and seed always give the same picture.
void drawIllustration(QPainter &painter, const QRectF &area, int kind, unsigned seed);

} // namespace velira::standin
