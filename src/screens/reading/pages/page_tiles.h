#pragma once

#include "page_image_key.h"
#include "page_layout.h"

#include <QList>
#include <QRectF>

namespace velira {

// Which images show the pages: a page is drawn whole while its image stays
// small enough, else in square tiles of the part in view only, so memory
// follows the screen and not the zoom.

// The images that show the part `view` (content coordinates) of the pages
// laid out by `layout` on a screen of `pixelRatio`, most urgent first: the
// pages in view, then the next and the previous row. A page whose image
// would pass `wholePageBytes` is asked for in tiles of the part in view.
QList<PageImageKey> pageImagesInView(const PageLayout &layout, const QRectF &view, qreal pixelRatio,
                                     quint32 variant);
// The images of `page` that show its part within `view`.
QList<PageImageKey> pageImagesOf(const PageLayout &layout, int page, const QRectF &view, qreal pixelRatio,
                                 quint32 variant);

constexpr qint64 wholePageBytes = qint64(24) * 1024 * 1024;
constexpr int pageTileSide = 1024;

} // namespace velira
