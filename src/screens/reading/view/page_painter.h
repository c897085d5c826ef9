#pragma once

#include "reader_look.h"
#include "screens/reading/pages/page_image_key.h"
#include "screens/reading/pages/page_marks.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>

#include <array>

class QPainter;

namespace velira {

class PageImageCache;

// The marks laid over the pages: by layer, then by page.
using PageMarksByLayer = std::array<QHash<int, QList<PageMark>>, 2>;

// Draws `page` at `rect` (device-independent pixels) from the images
// `keys` of `images` on a screen of `pixelRatio`: the paper first, then,
// until all of them are made, the largest whole image of another zoom
// scaled, then those made.
void paintPageImages(QPainter &painter, const PageImageCache &images, const QList<PageImageKey> &keys, int page,
                     const QRectF &rect, qreal pixelRatio, const QColor &paper);

// Lays the marks of `page` over it, the page `points` large drawn at `rect`
// at `scale` pixels a point.
void paintMarks(QPainter &painter, const PageMarksByLayer &marks, int page, const QRectF &rect, QSizeF points,
                qreal scale, const ReaderPageLook &look);

} // namespace velira
