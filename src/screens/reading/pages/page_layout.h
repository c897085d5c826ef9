#pragma once

#include "page_marks.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace velira {

// Where the pages of a document stand in one continuous column, for a
// given zoom, or each page as wide as the view (fit to width). Zoom 1 shows
// a page at its printed size on a 96 dpi screen.
class PageLayout
{
public:
    static constexpr int margin = 16;
    static constexpr int spacing = 12;
    static constexpr qreal minimumZoom = 0.1;
    static constexpr qreal maximumZoom = 8.0;

    void setPageSizes(QList<QSizeF> pointSizes);
    // Lays out every page at `zoom` (clamped) in a viewport `viewportWidth` wide.
    void update(qreal zoom, int viewportWidth);
    // Lays out each page at the zoom that makes it fill `viewportWidth`: a
    // wide page (a fold-out, a landscape chart) measured late changes its
    // own size only, never that of the page being read.
    void fitWidth(int viewportWidth);

    // The zoom of `page` (of the first page when out of range).
    qreal zoom(int page) const;
    qreal pixelsPerPoint(int page) const { return zoom(page) * 96.0 / 72.0; }
    int pageCount() const { return int(m_rects.size()); }
    QRectF pageRect(int page) const { return m_rects.value(page); }
    // The page's size in points, as shown.
    QSizeF pointSize(int page) const { return m_points.value(page); }
    QSizeF contentSize() const { return m_content; }

    // The page under `y` (content coordinates); in a gap, the nearer one.
    int pageAt(qreal y) const;
    // Pages that meet the band [top, bottom].
    std::pair<int, int> pagesBetween(qreal top, qreal bottom) const;
    // The page being read in `view`: `pinned` (the page last gone to by
    // name) while it is in view; at the very end of the book (`atEnd`) the
    // last page, even a short one; else the page that takes most of the
    // view, the first of equals. -1 when there are no pages.
    int pageBeingRead(const QRectF &view, int pinned, bool atEnd) const;
    // The page at `top` (content coordinates) and how far down it `top` is,
    // in points; in the gap above a page, that page from its top.
    std::pair<int, qreal> spotAt(qreal top) const;
    // Where `mark` lies, in content coordinates; null for a page not here.
    QRectF markRect(const PageMark &mark) const;

    // Zoom that makes `page` fill `viewportWidth`.
    qreal fitWidthZoom(int page, int viewportWidth) const;
    // Zoom that shows `page` whole in `viewport`.
    qreal fitPageZoom(int page, QSize viewport) const;

private:
    void place(int viewportWidth);

    QList<QSizeF> m_points;
    QList<qreal> m_zooms; // one a page
    QList<QRectF> m_rects;
    QSizeF m_content;
};

} // namespace velira
