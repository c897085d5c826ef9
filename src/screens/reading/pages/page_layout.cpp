/*
 * Works out where each page stands in the scrolled content and answers questions about it.
 * setPageSizes takes the sizes in points and empties the rectangles; update, fitWidth or fitPages
 * then gives each page a zoom and ends in place, which fills the rectangles and the content size.
 * Lookups by position need such a layout first. rowOf decides which pages share a row, and the
 * zooms, the placing and the lookups follow it.
 */
#include "page_layout.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace velira {

void PageLayout::setPageSizes(QList<QSizeF> pointSizes)
{
    // The zoom stays until the next layout; fitted pages get theirs then.
    const qreal zoom = this->zoom(0);
    m_points = std::move(pointSizes);
    m_rects.clear();
    m_zooms = QList<qreal>(m_points.size(), zoom);
    // The most common width, the first of equals.
    QHash<qint64, int> widths;
    int most = 0;
    m_commonWidth = 0;
    for (const QSizeF &size : std::as_const(m_points)) {
        // Counted in eighths of a point, so nearly equal widths fall together: 595.28 and 595.3
        // both give 4762.
        const int seen = ++widths[qRound64(size.width() * 8)];
        if (seen > most) {
            most = seen;
            m_commonWidth = size.width();
        }
    }
}

bool PageLayout::twoPagesFit(int viewportWidth) const
{
    if (m_commonWidth <= 0)
        return false;
    // 96 pixels to 72 points: two pages 600 points wide take 1600 pixels at zoom 1. Margins and
    // gap do not grow with the zoom, so they come off first.
    return (viewportWidth - 2.0 * margin - spacing) / (2 * m_commonWidth * 96.0 / 72.0) >= twoPagesZoom;
}

std::pair<int, int> PageLayout::rowOf(int page) const
{
    const int count = int(m_points.size());
    // The page comes back as given here, not clamped, so a number out of range stays out of range.
    if (!m_twoPages || count == 0)
        return { page, page };
    page = std::clamp(page, 0, count - 1);
    if (page == 0)
        return { 0, 0 };
    // After the cover, odd pages open a pair: page 4 gives 3 and 4. In a book of 6 pages, page 5
    // has no partner and gives 5 and 5.
    const int first = page % 2 == 1 ? page : page - 1;
    return { first, std::min(first + 1, count - 1) };
}

int PageLayout::previousRow(int page) const
{
    const int first = rowOf(page).first;
    // The page just before this row's first one lies in the row above: from page 4 the row starts
    // at 3, page 2 belongs to 1 and 2, and the answer is 1.
    return first <= 0 ? -1 : rowOf(first - 1).first;
}

QRectF PageLayout::rowRect(int page) const
{
    const auto [first, last] = rowOf(page);
    return pageRect(first).united(pageRect(last));
}

QSizeF PageLayout::rowPoints(int page) const
{
    const auto [first, last] = rowOf(page);
    const QSizeF one = m_points.value(first);
    // A page alone on a row of two counts double in width, so it gets the zoom it would have
    // beside an equal partner.
    if (first == last)
        return m_twoPages ? QSizeF(2 * one.width(), one.height()) : one;
    const QSizeF other = m_points.value(last);
    return { one.width() + other.width(), std::max(one.height(), other.height()) };
}

void PageLayout::update(qreal zoom, int viewportWidth)
{
    m_zooms = QList<qreal>(m_points.size(), std::clamp(zoom, minimumZoom, maximumZoom));
    place(viewportWidth);
}

void PageLayout::fitWidth(int viewportWidth)
{
    m_zooms.resize(m_points.size());
    // Both pages of a row get one zoom and keep their relative sizes; other rows may get another.
    for (int first = 0; first < m_points.size(); first = nextRow(first)) {
        const qreal zoom = fitWidthZoom(first, viewportWidth);
        const int last = rowOf(first).second;
        for (int page = first; page <= last; ++page)
            m_zooms[page] = zoom;
    }
    place(viewportWidth);
}

void PageLayout::fitPages(QSize viewport)
{
    m_zooms.resize(m_points.size());
    for (int first = 0; first < m_points.size(); first = nextRow(first)) {
        const qreal zoom = fitPageZoom(first, viewport);
        const int last = rowOf(first).second;
        for (int page = first; page <= last; ++page)
            m_zooms[page] = zoom;
    }
    place(viewport.width());
}

qreal PageLayout::zoom(int page) const
{
    if (m_zooms.isEmpty())
        return 1.0;
    // A page out of range gets the first page's zoom.
    return m_zooms.at(page >= 0 && page < m_zooms.size() ? page : 0);
}

void PageLayout::place(int viewportWidth)
{
    const int count = int(m_points.size());
    const auto pixels = [this](int page) {
        const QSizeF size = m_points.at(page) * pixelsPerPoint(page);
        // Rounded here once, so row widths and page positions are worked out from the same whole
        // sizes.
        return QSizeF(std::round(size.width()), std::round(size.height()));
    };
    // A row's width: its pages and the gap; a page alone on a row of two
    // keeps the other half empty.
    const auto rowWidth = [&](int first, int last) {
        if (first != last)
            return pixels(first).width() + spacing + pixels(last).width();
        return m_twoPages ? 2 * pixels(first).width() + spacing : pixels(first).width();
    };
    qreal widest = 0;
    for (int first = 0; first < count; first = nextRow(first))
        widest = std::max(widest, rowWidth(first, rowOf(first).second));
    // At least as wide as the viewport, so that rows stand centred in it; a wider row stretches
    // the content and keeps its margins.
    const qreal width = std::max<qreal>(viewportWidth, widest + 2 * margin);
    m_rects.resize(count);
    qreal y = margin;
    for (int first = 0; first < count; first = nextRow(first)) {
        const int last = rowOf(first).second;
        const QSizeF one = pixels(first);
        const QSizeF other = pixels(last);
        const qreal height = std::max(one.height(), other.height());
        const qreal left = std::round((width - rowWidth(first, last)) / 2);
        // On one baseline: the bottoms meet.
        const qreal bottom = y + height;
        if (first != last) {
            m_rects[first] = QRectF(left, bottom - one.height(), one.width(), one.height());
            m_rects[last] = QRectF(left + one.width() + spacing, bottom - other.height(), other.width(),
                                   other.height());
        } else {
            // The cover stands on the right, a last page alone on the left.
            const qreal x = m_twoPages && first == 0 ? left + one.width() + spacing : left;
            m_rects[first] = QRectF(x, bottom - one.height(), one.width(), one.height());
        }
        y = bottom + spacing;
    }
    // The loop leaves a gap after the last row, which gives way to the bottom margin.
    m_content = QSizeF(width, count == 0 ? 0 : y - spacing + margin);
}

int PageLayout::pageAt(qreal y) const
{
    if (m_rects.isEmpty())
        return -1;
    // First page whose bottom (plus half the gap) lies below y.
    const auto it = std::lower_bound(m_rects.cbegin(), m_rects.cend(), y, [](const QRectF &rect, qreal at) {
        // The pages of a pair share their bottom, so bottoms never decrease along the list, as the
        // binary search needs, and the pair's first page is the one found.
        return rect.bottom() + spacing / 2.0 < at;
    });
    return it == m_rects.cend() ? int(m_rects.size()) - 1 : int(it - m_rects.cbegin());
}

std::pair<int, int> PageLayout::pagesBetween(qreal top, qreal bottom) const
{
    // An empty range: a loop from first to last does not run.
    if (m_rects.isEmpty())
        return { 0, -1 };
    return { rowOf(pageAt(top)).first, rowOf(pageAt(bottom)).second };
}

qreal PageLayout::fitWidthZoom(int page, int viewportWidth) const
{
    const qreal width = rowPoints(page).width();
    if (width <= 0)
        return 1.0;
    // The gap is taken off for a page alone too, because rowPoints counts it as two.
    const qreal room = viewportWidth - 2.0 * margin - (m_twoPages ? spacing : 0);
    return std::clamp(room / (width * 96.0 / 72.0), minimumZoom, maximumZoom);
}

qreal PageLayout::fitPageZoom(int page, QSize viewport) const
{
    // An empty page would lead to a division by zero below.
    if (page < 0 || page >= m_points.size() || m_points.at(page).isEmpty())
        return 1.0;
    const QSizeF size = rowPoints(page) * (96.0 / 72.0);
    const qreal zoom = std::min((viewport.width() - 2.0 * margin - (m_twoPages ? spacing : 0)) / size.width(),
                                (viewport.height() - 2.0 * margin) / size.height());
    return std::clamp(zoom, minimumZoom, maximumZoom);
}

int PageLayout::pageBeingRead(const QRectF &view, int pinned, bool atEnd) const
{
    // A pinned page wins over the scroll position as long as some of its row is in view.
    if (pinned >= 0 && pinned < pageCount() && rowRect(pinned).intersects(view))
        return rowOf(pinned).first;
    if (pageCount() == 0)
        return -1;
    // A short last row might never show more than the one above it, so at the end it is named
    // outright.
    if (atEnd)
        return rowOf(pageCount() - 1).first;
    const auto [first, last] = pagesBetween(view.top(), view.bottom());
    int page = -1;
    qreal best = -1;
    for (int at = first; at <= last; at = nextRow(at)) {
        const QRectF rect = rowRect(at);
        const qreal shown = std::min(view.bottom(), rect.bottom()) - std::max(view.top(), rect.top());
        // A later row must show over half a pixel more to win, so between equals the earlier one
        // stays.
        if (shown > best + 0.5) {
            best = shown;
            page = at;
        }
    }
    return page;
}

std::pair<int, qreal> PageLayout::spotAt(qreal top) const
{
    if (pageCount() == 0)
        return { 0, 0.0 };
    int page = pageAt(top);
    // pageAt gives the upper half of a gap to the page above; a spot there would lie past that
    // page's end, so the next row is taken.
    if (rowRect(page).bottom() <= top && nextRow(page) < pageCount())
        page = nextRow(page);
    // In points, so the spot does not depend on the zoom: 200 pixels down at 2 pixels a point is
    // 100. A top above the page gives 0.
    return { page, std::max(0.0, (top - pageRect(page).top()) / pixelsPerPoint(page)) };
}

QRectF PageLayout::markRect(const PageMark &mark) const
{
    if (mark.page < 0 || mark.page >= pageCount())
        return {};
    // The mark is first placed from the page's own corner, then moved to where the page stands in
    // the content.
    return markRectOnPage(mark.bounds(), pointSize(mark.page), mark.rotation, pixelsPerPoint(mark.page))
        .translated(pageRect(mark.page).topLeft());
}

} // namespace velira
