/*
 * Works out which page images a view needs, as keys. pageImagesInView goes through the pages in
 * view, then the rows either side, and asks pageImagesOf about each page. That one scales the page
 * to device pixels and answers with one whole image or with the tiles the view touches.
 */
#include "page_tiles.h"

namespace velira {

QList<PageImageKey> pageImagesOf(const PageLayout &layout, int page, const QRectF &view, qreal pixelRatio,
                                 quint32 variant)
{
    const QRectF rect = layout.pageRect(page);
    const QSize size = (rect.size() * pixelRatio).toSize();
    if (size.isEmpty())
        return {};
    const PageImageKey whole { page, size, QRect(), variant };
    if (whole.bytes() <= wholePageBytes)
        return { whole };
    const QRectF shown = rect.intersected(view).translated(-rect.topLeft());
    if (shown.isEmpty())
        return {};
    const QRect pixels = QRectF(shown.topLeft() * pixelRatio, shown.size() * pixelRatio).toAlignedRect();
    QList<PageImageKey> tiles;
    // The grid starts at the page's corner, not the view's, so scrolling asks for the same tiles
    // again: a top of 2500 rounds down to 2048. QRect's bottom and right are its last pixels,
    // hence <=.
    for (int top = pixels.top() / pageTileSide * pageTileSide; top <= pixels.bottom(); top += pageTileSide) {
        for (int left = pixels.left() / pageTileSide * pageTileSide; left <= pixels.right();
             left += pageTileSide) {
            const QRect tile = QRect(left, top, pageTileSide, pageTileSide) & QRect(QPoint(), size);
            if (!tile.isEmpty())
                tiles.append(PageImageKey { page, size, tile, variant });
        }
    }
    return tiles;
}

QList<PageImageKey> pageImagesInView(const PageLayout &layout, const QRectF &view, qreal pixelRatio,
                                     quint32 variant)
{
    QList<PageImageKey> keys;
    if (layout.pageCount() == 0)
        return keys;
    const auto [first, last] = layout.pagesBetween(view.top(), view.bottom());
    for (int page = first; page <= last; ++page)
        keys += pageImagesOf(layout, page, view, pixelRatio, variant);
    // The row ahead and the row behind, when their pages are small enough
    // to draw whole.
    QList<int> around;
    for (int page = last + 1; page < layout.pageCount() && page <= layout.rowOf(last + 1).second; ++page)
        around.append(page);
    for (int page = first - 1; page >= 0 && page >= layout.rowOf(first - 1).first; --page)
        around.append(page);
    for (const int page : std::as_const(around)) {
        // With the page's own rectangle as the view, a page too large to draw whole comes back as
        // tiles with a clip, and is left out.
        const QList<PageImageKey> near = pageImagesOf(layout, page, layout.pageRect(page), pixelRatio, variant);
        if (near.size() == 1 && near.first().clip.isNull())
            keys += near;
    }
    return keys;
}

} // namespace velira
