#pragma once

#include "page_marks.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace velira {

// Where the pages of a document stand in one continuous column, for a
// given zoom. Zoom 1 shows a page at its printed size on a 96 dpi screen.
class PageLayout
{
public:
    static constexpr int margin = 16;
    static constexpr int spacing = 12;
    static constexpr qreal minimumZoom = 0.1;
    static constexpr qreal maximumZoom = 8.0;

    void setPageSizes(QList<QSizeF> pointSizes);
    // Lays out for `zoom` (clamped) in a viewport `viewportWidth` wide.
    void update(qreal zoom, int viewportWidth);

    qreal zoom() const { return m_zoom; }
    qreal pixelsPerPoint() const { return m_zoom * 96.0 / 72.0; }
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

    // Zoom that makes the widest page fill `viewportWidth`.
    qreal fitWidthZoom(int viewportWidth) const;
    // Zoom that shows `page` whole in `viewport`.
    qreal fitPageZoom(int page, QSize viewport) const;

private:
    QList<QSizeF> m_points;
    QList<QRectF> m_rects;
    QSizeF m_content;
    qreal m_zoom = 1.0;
};

} // namespace velira
