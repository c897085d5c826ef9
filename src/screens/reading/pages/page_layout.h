#pragma once

#include "page_marks.h"

#include <QList>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace velira {

// Where the pages of a document stand in one continuous column, for a
// given zoom, or each page as wide as the view (fit to width). Zoom 1 shows
// a page at its printed size on a 96 dpi screen.
//
// With two pages a row, the pages stand as a printed book opens: the first
// page alone on the right (the cover), then 2-3, 4-5 ... side by side, each
// pair on one baseline.
class PageLayout
{
public:
    static constexpr int margin = 16;
    static constexpr int spacing = 12;
    static constexpr qreal minimumZoom = 0.1;
    static constexpr qreal maximumZoom = 8.0;
    // Two pages a row are shown only where each can be drawn at least this
    // large: body text of 10.5 to 12 points, as printed books have, is then
    // 11 pixels or more.
    static constexpr qreal twoPagesZoom = 0.8;

    void setPageSizes(QList<QSizeF> pointSizes);
    // Two pages a row (see above) or one; the next layout applies it.
    void setTwoPages(bool twoPages) { m_twoPages = twoPages; }
    bool twoPages() const { return m_twoPages; }
    // Whether a view `viewportWidth` wide can show two of the book's pages
    // side by side at twoPagesZoom or more. The book's most common page
    // width decides, so a wide page here and there never changes it.
    bool twoPagesFit(int viewportWidth) const;
    // The first and the last page of the row that holds `page`.
    std::pair<int, int> rowOf(int page) const;
    // The first page of the rows after and before the one of `page`
    // (pageCount() and -1 past the ends).
    int nextRow(int page) const { return rowOf(page).second + 1; }
    int previousRow(int page) const;
    // Where the row that holds `page` stands: its pages and the gap between.
    QRectF rowRect(int page) const;
    // Lays out every page at `zoom` (clamped) in a viewport `viewportWidth` wide.
    void update(qreal zoom, int viewportWidth);
    // Lays out each row at the zoom that makes it fill `viewportWidth`: a
    // wide page (a fold-out, a landscape chart) measured late changes its
    // own row only, never that of the page being read. A page alone on its
    // row fills half of it, as beside a page of its size.
    void fitWidth(int viewportWidth);
    // Lays out each row at the zoom that shows it whole in `viewport`: a
    // pair with a landscape page is never cut, whichever row is read.
    void fitPages(QSize viewport);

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
    // Pages that meet the band [top, bottom], whole rows.
    std::pair<int, int> pagesBetween(qreal top, qreal bottom) const;
    // The page being read in `view`, the first of its row: that of `pinned`
    // (the page last gone to by name) while it is in view; at the very end
    // of the book (`atEnd`) the last row, even a short one; else the row
    // that takes most of the view, the first of equals. -1 when there are
    // no pages.
    int pageBeingRead(const QRectF &view, int pinned, bool atEnd) const;
    // The page at `top` (content coordinates) and how far down it `top` is,
    // in points; in the gap above a page, that page from its top.
    std::pair<int, qreal> spotAt(qreal top) const;
    // Where `mark` lies, in content coordinates; null for a page not here.
    QRectF markRect(const PageMark &mark) const;

    // Zoom that makes the row of `page` fill `viewportWidth`.
    qreal fitWidthZoom(int page, int viewportWidth) const;
    // Zoom that shows the row of `page` whole in `viewport`.
    qreal fitPageZoom(int page, QSize viewport) const;

private:
    void place(int viewportWidth);
    // The row's size in points, its gap left out: a page alone on a row of
    // two counts twice, as it takes one half.
    QSizeF rowPoints(int page) const;

    QList<QSizeF> m_points;
    bool m_twoPages = false;
    qreal m_commonWidth = 0; // points
    QList<qreal> m_zooms; // one a page
    QList<QRectF> m_rects;
    QSizeF m_content;
};

} // namespace velira
