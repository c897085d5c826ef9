/*
 * Tracks the page being read, the row in view and the place last jumped from. readOn() outside the
 * row and jump() leave the current page alone and emit goRequested; the page changes once
 * showRow() reports the new row.
 */
#include "page_navigator.h"

namespace velira {

PageNavigator::PageNavigator(QObject *parent)
    : QObject(parent)
{
}

void PageNavigator::reset(int pageCount)
{
    m_pageCount = std::max(0, pageCount);
    m_row = { -1, -1 };
    m_jumpedFrom = -1;
    setPage(-1);
}

void PageNavigator::showRow(int first, int last)
{
    if (m_pageCount == 0)
        return;
    const bool moved = std::pair(first, last) != m_row;
    m_row = { first, last };
    // After reset() the page is -1, so the first row shown makes its first page current.
    if (m_page < first || m_page > last)
        setPage(first);
    if (moved)
        Q_EMIT rowChanged(first, last);
}

void PageNavigator::readOn(int page)
{
    if (page < 0 || page >= m_pageCount)
        return;
    if (page >= m_row.first && page <= m_row.second)
        setPage(page);
    else
        Q_EMIT goRequested(page);
}

void PageNavigator::jump(int page)
{
    if (page < 0 || page >= m_pageCount)
        return;
    m_jumpedFrom = m_page;
    // Emitted before goRequested, whose receiver may call showRow() at once and so change m_page.
    Q_EMIT jumpMade(m_page, page);
    Q_EMIT goRequested(page);
}

void PageNavigator::jumped(int from, int page)
{
    if (page < 0 || page >= m_pageCount)
        return;
    m_jumpedFrom = from;
    if (page >= m_row.first && page <= m_row.second)
        setPage(page);
    Q_EMIT jumpMade(from, page);
}

void PageNavigator::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT currentPageChanged(page);
}

} // namespace velira
