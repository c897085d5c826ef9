#include "page_layout.h"

#include <algorithm>

namespace velira {

void PageLayout::setPageSizes(QList<QSizeF> pointSizes)
{
    // The zoom stays until the next layout; fitted pages get theirs then.
    const qreal zoom = this->zoom(0);
    m_points = std::move(pointSizes);
    m_rects.clear();
    m_zooms = QList<qreal>(m_points.size(), zoom);
}

void PageLayout::update(qreal zoom, int viewportWidth)
{
    m_zooms = QList<qreal>(m_points.size(), std::clamp(zoom, minimumZoom, maximumZoom));
    place(viewportWidth);
}

void PageLayout::fitWidth(int viewportWidth)
{
    m_zooms.resize(m_points.size());
    for (qsizetype i = 0; i < m_points.size(); ++i)
        m_zooms[i] = fitWidthZoom(int(i), viewportWidth);
    place(viewportWidth);
}

qreal PageLayout::zoom(int page) const
{
    if (m_zooms.isEmpty())
        return 1.0;
    return m_zooms.at(page >= 0 && page < m_zooms.size() ? page : 0);
}

void PageLayout::place(int viewportWidth)
{
    qreal widest = 0;
    for (qsizetype i = 0; i < m_points.size(); ++i)
        widest = std::max(widest, std::round(m_points.at(i).width() * pixelsPerPoint(int(i))));
    const qreal width = std::max<qreal>(viewportWidth, widest + 2 * margin);
    m_rects.resize(m_points.size());
    qreal y = margin;
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const QSizeF size = m_points.at(i) * pixelsPerPoint(int(i));
        const qreal w = std::round(size.width());
        const qreal h = std::round(size.height());
        m_rects[i] = QRectF(std::round((width - w) / 2), y, w, h);
        y += h + spacing;
    }
    m_content = QSizeF(width, m_points.isEmpty() ? 0 : y - spacing + margin);
}

int PageLayout::pageAt(qreal y) const
{
    if (m_rects.isEmpty())
        return -1;
    // First page whose bottom (plus half the gap) lies below y.
    const auto it = std::lower_bound(m_rects.cbegin(), m_rects.cend(), y, [](const QRectF &rect, qreal at) {
        return rect.bottom() + spacing / 2.0 < at;
    });
    return it == m_rects.cend() ? int(m_rects.size()) - 1 : int(it - m_rects.cbegin());
}

std::pair<int, int> PageLayout::pagesBetween(qreal top, qreal bottom) const
{
    if (m_rects.isEmpty())
        return { 0, -1 };
    return { pageAt(top), pageAt(bottom) };
}

qreal PageLayout::fitWidthZoom(int page, int viewportWidth) const
{
    const qreal width = m_points.value(page).width();
    if (width <= 0)
        return 1.0;
    return std::clamp((viewportWidth - 2.0 * margin) / (width * 96.0 / 72.0), minimumZoom, maximumZoom);
}

qreal PageLayout::fitPageZoom(int page, QSize viewport) const
{
    if (page < 0 || page >= m_points.size() || m_points.at(page).isEmpty())
        return 1.0;
    const QSizeF size = m_points.at(page) * (96.0 / 72.0);
    const qreal zoom = std::min((viewport.width() - 2.0 * margin) / size.width(),
                                (viewport.height() - 2.0 * margin) / size.height());
    return std::clamp(zoom, minimumZoom, maximumZoom);
}

int PageLayout::pageBeingRead(const QRectF &view, int pinned, bool atEnd) const
{
    if (pinned >= 0 && pinned < pageCount() && pageRect(pinned).intersects(view))
        return pinned;
    if (pageCount() == 0)
        return -1;
    if (atEnd)
        return pageCount() - 1;
    const auto [first, last] = pagesBetween(view.top(), view.bottom());
    int page = -1;
    qreal best = -1;
    for (int at = first; at <= last; ++at) {
        const QRectF rect = pageRect(at);
        const qreal shown = std::min(view.bottom(), rect.bottom()) - std::max(view.top(), rect.top());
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
    if (pageRect(page).bottom() <= top && page + 1 < pageCount())
        ++page;
    return { page, std::max(0.0, (top - pageRect(page).top()) / pixelsPerPoint(page)) };
}

QRectF PageLayout::markRect(const PageMark &mark) const
{
    if (mark.page < 0 || mark.page >= pageCount())
        return {};
    return markRectOnPage(mark.bounds(), pointSize(mark.page), mark.turn, pixelsPerPoint(mark.page))
        .translated(pageRect(mark.page).topLeft());
}

} // namespace velira
