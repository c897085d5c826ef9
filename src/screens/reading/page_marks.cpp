/*
 * Finds where a mark lies on the page as shown: bounds joins its rectangles into one box, and
 * markRectOnPage turns a box with the page and scales it from points to pixels.
 */
#include "page_marks.h"

namespace velira {

QRectF PageMark::bounds() const
{
    QRectF box;
    for (const QRectF &rect : rects)
        box = box.isNull() ? rect : box.united(rect);
    return box;
}

QRectF markRectOnPage(const QRectF &engineRect, QSizeF shownPoints, int rotation, qreal pixelsPerPoint)
{
    // Brings any turn into 0 to 359, negative ones too: -90 becomes 270.
    rotation = ((rotation % 360) + 360) % 360;
    const bool sideways = rotation == 90 || rotation == 270;
    // The unturned page's size.
    const qreal width = sideways ? shownPoints.height() : shownPoints.width();
    const qreal height = sideways ? shownPoints.width() : shownPoints.height();
    // The engine measured from the shown height down; back to the unturned top.
    const QRectF r(engineRect.x(), height - shownPoints.height() + engineRect.y(), engineRect.width(),
                   engineRect.height());
    QRectF shown;
    switch (rotation) {
    case 90:
        // On an unturned page of 600 x 800, a box at (100, 50) sized 200 x 20 lands at (730, 100)
        // sized 20 x 200.
        shown = QRectF(height - r.bottom(), r.x(), r.height(), r.width());
        break;
    case 180:
        shown = QRectF(width - r.right(), height - r.bottom(), r.width(), r.height());
        break;
    case 270:
        shown = QRectF(r.y(), width - r.right(), r.height(), r.width());
        break;
    default:
        shown = r;
        break;
    }
    return QRectF(shown.topLeft() * pixelsPerPoint, shown.size() * pixelsPerPoint);
}

} // namespace velira
