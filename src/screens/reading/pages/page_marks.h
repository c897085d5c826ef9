#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>

namespace velira {

// Marks the page view lays over its pages, one layer per purpose.
enum class MarkLayer { Search, ReadAloud };
enum class MarkStyle { Hit, CurrentHit, ReadAloud };

// A mark on one page: rectangles in points, as the engine reports them (from
// the top-left corner of the page as shown, in the page's own unrotated axes).
struct PageMark
{
    int page = -1;
    QList<QRectF> rects;
    MarkStyle style = MarkStyle::Hit;
    // The page's own rotation (0, 90, 180, 270), which the engine does not tell.
    int rotation = 0;

    QRectF bounds() const;
};

// Where `engineRect` lies on a page shown `pixelsPerPoint` large, in pixels
// from the shown page's top-left corner. `shownPoints` is the page's size as
// shown (the engine's page size) and `rotation` the page's rotation (0, 90, 180,
// 270 degrees clockwise): the engine reports text in the unrotated page's
// axes.
QRectF markRectOnPage(const QRectF &engineRect, QSizeF shownPoints, int rotation, qreal pixelsPerPoint);

// The rotation of a page, found from its words: the one of the four under which
// `engineRects` (words on the page, as the engine reports them) cover the
// most ink of `shownPage` (the page drawn as shown, any size). 0 when no
// rotation covers ink clearly better than the others.
int rotationFromWords(const QImage &shownPage, QSizeF shownPoints, const QList<QRectF> &engineRects);

} // namespace velira
