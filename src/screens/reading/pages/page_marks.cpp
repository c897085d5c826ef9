/*
 * Maps word and mark rectangles from the unrotated page's axes to pixels of the page as drawn, and
 * works out the rotation that mapping needs from the words themselves. rotationFromWords runs
 * markRectOnPage under each of the four right angles and measures how much dark ink the words then
 * cover. The guess rests on the same mapping that places marks, so a change to one moves the
 * other. Nothing is kept between calls.
 */
#include "page_marks.h"

#include "page_paper.h"

#include <QPainter>

#include <algorithm>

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
    // Brings any whole angle into 0..359: -90 stays -90 after the first remainder, and adding 360
    // gives 270. An angle that is still no right angle is mapped as upright.
    rotation = ((rotation % 360) + 360) % 360;
    const bool sideways = rotation == 90 || rotation == 270;
    // The unrotated page's size.
    const qreal width = sideways ? shownPoints.height() : shownPoints.width();
    const qreal height = sideways ? shownPoints.width() : shownPoints.height();
    // The engine measured from the shown height down; back to the unrotated top.
    const QRectF r(engineRect.x(), height - shownPoints.height() + engineRect.y(), engineRect.width(),
                   engineRect.height());
    // On a page shown 800 by 600 at 90 degrees, height is 800, so an engine y of 10 became 210
    // above. A rect 100 by 20 at x 50 then lands at (570, 50), 20 wide and 100 high.
    QRectF shown;
    switch (rotation) {
    case 90:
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

int rotationFromWords(const QImage &shownPage, QSizeF shownPoints, const QList<QRectF> &engineRects)
{
    if (shownPage.isNull() || shownPoints.isEmpty() || engineRects.isEmpty())
        return 0;
    // On white: the engine leaves the paper transparent.
    QImage page(shownPage.size(), QImage::Format_Grayscale8);
    page.fill(Qt::white);
    {
        QPainter paint(&page);
        paint.drawImage(0, 0, shownPage);
    }
    const qreal scale = page.width() / shownPoints.width();
    const QRect inside = page.rect();
    // A picture is ink wherever a word turned about lands on it: only the
    // rest of the page tells.
    const QList<QRect> pictures = pictureAreas(shownPage);
    const auto inPicture = [&pictures](int x, int y) {
        return std::any_of(pictures.cbegin(), pictures.cend(), [x, y](const QRect &r) { return r.contains(x, y); });
    };
    int best = 0;
    qreal bestShare = 0;
    qreal upright = 0;
    for (const int rotation : { 0, 90, 180, 270 }) {
        qint64 ink = 0;
        qint64 area = 0;
        for (const QRectF &rect : engineRects) {
            // Clipping keeps the scan line and pixel index within the image; a box wholly outside
            // becomes empty and both loops skip it.
            const QRect box = markRectOnPage(rect, shownPoints, rotation, scale).toAlignedRect() & inside;
            for (int y = box.top(); y <= box.bottom(); ++y) {
                const uchar *line = page.constScanLine(y);
                for (int x = box.left(); x <= box.right(); ++x) {
                    if (!pictures.isEmpty() && inPicture(x, y))
                        continue;
                    ink += line[x] < 128 ? 1 : 0;
                    ++area;
                }
            }
        }
        const qreal share = area > 0 ? qreal(ink) / area : 0;
        if (rotation == 0)
            upright = share;
        // Of equal shares the earlier angle stays. With 0.10 upright, another angle needs more
        // than 0.15 to be returned below.
        if (share > bestShare) {
            bestShare = share;
            best = rotation;
        }
    }
    // Words have ink between their letters' gaps; a rotation that barely wins
    // says nothing.
    return bestShare >= 0.05 && bestShare > upright * 1.5 ? best : 0;
}

} // namespace velira
