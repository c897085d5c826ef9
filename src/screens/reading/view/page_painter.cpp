/*
 * Paints one page in two passes that share no state but the painter: first the paper and its
 * images, then the marks. The images must come first, since each pass draws over what is there.
 */
#include "page_painter.h"

#include "screens/reading/pages/page_image_cache.h"

#include <QPainter>

namespace velira {

void paintPageImages(QPainter &painter, const PageImageCache &images, const QList<PageImageKey> &keys, int page,
                     const QRectF &rect, qreal pixelRatio, const QColor &paper)
{
    painter.fillRect(rect, paper);
    bool complete = true;
    for (const PageImageKey &key : keys)
        complete = complete && images.find(key);
    if (!complete) {
        // Until the right images come, the largest whole image of another zoom, scaled.
        const QImage *stale = nullptr;
        for (const PageImageKey &key : images.keysOfPage(page)) {
            const QImage *image = images.find(key);
            // A clipped image covers part of a page and one of another variant looks different, so
            // neither may be stretched over the whole; of the rest the widest is the sharpest.
            if (key.clip.isNull() && key.variant == images.variant() && (!stale || image->width() > stale->width()))
                stale = image;
        }
        if (stale)
            painter.drawImage(rect, *stale);
    }
    for (const PageImageKey &key : keys) {
        const QImage *image = images.find(key);
        if (!image)
            continue;
        const QRect area = key.area();
        // Areas are in device pixels, the painter's rectangle isn't: at a ratio of 2, an area at x
        // 512 and 512 wide lands 256 from the page's left, 256 wide.
        const QRectF target(rect.topLeft() + QPointF(area.topLeft()) / pixelRatio,
                            QSizeF(area.size()) / pixelRatio);
        painter.drawImage(target, *image);
    }
}

void paintMarks(QPainter &painter, const PageMarksByLayer &marks, int page, const QRectF &rect, QSizeF points,
                qreal scale, const ReaderPageLook &look)
{
    // Layers are painted in order, so the second lies over the first.
    for (const auto &layer : marks) {
        const auto onPage = layer.constFind(page);
        if (onPage == layer.cend())
            continue;
        for (const PageMark &mark : *onPage) {
            const QColor fill = mark.style == MarkStyle::CurrentHit ? look.currentHit
                : mark.style == MarkStyle::ReadAloud                ? look.readAloud
                                                                    : look.searchHit;
            for (const QRectF &box : mark.rects) {
                // From the page's points to pixels, with the mark's rotation, then moved to where
                // the page is drawn.
                const QRectF shown = markRectOnPage(box, points, mark.rotation, scale).translated(rect.topLeft());
                painter.fillRect(shown.adjusted(-1, -1, 1, 1), fill);
                if (mark.style == MarkStyle::ReadAloud) {
                    // Underlined too, so the sentence shows on dark paper as well.
                    QColor line = fill;
                    line.setAlpha(220);
                    // Two pixels high, starting where the enlarged fill above ends.
                    painter.fillRect(QRectF(shown.left() - 1, shown.bottom() + 1, shown.width() + 2, 2), line);
                }
                if (mark.style == MarkStyle::CurrentHit) {
                    painter.setPen(QPen(look.currentHitOutline, 2));
                    painter.drawRect(shown.adjusted(-2, -2, 2, 2));
                }
            }
        }
    }
}

} // namespace velira
