// The page view's marks (search hits, the sentence read aloud): kept by
// page, drawn over the pages by the painter, brought into view when asked.
#include "page_view.h"

#include <QScrollBar>

namespace velira {

// Replaces this layer only. Grouping by page keeps the given order among marks of the same page.
void PageView::setMarks(MarkLayer layer, const QList<PageMark> &marks)
{
    QHash<int, QList<PageMark>> &byPage = m_marks[int(layer)];
    byPage.clear();
    for (const PageMark &mark : marks)
        byPage[mark.page].append(mark);
    viewport()->update();
}

void PageView::setMarksOnPage(MarkLayer layer, int page, const QList<PageMark> &marks)
{
    QHash<int, QList<PageMark>> &byPage = m_marks[int(layer)];
    // No empty list is stored, so a page present in the hash has at least one mark.
    if (marks.isEmpty())
        byPage.remove(page);
    else
        byPage.insert(page, marks);
    viewport()->update();
}

QList<PageMark> PageView::marks(MarkLayer layer) const
{
    QList<PageMark> all;
    // The hash has no page order: marks of one page stay in sequence, but the pages may come in
    // any order.
    for (const QList<PageMark> &onPage : m_marks[int(layer)])
        all += onPage;
    return all;
}

QRect PageView::markRectInView(const PageMark &mark) const
{
    return m_layout.markRect(mark)
        .translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
        .toAlignedRect();
}

void PageView::reveal(const PageMark &mark)
{
    const QRectF box = m_layout.markRect(mark);
    if (box.isNull())
        return;
    const qreal viewTop = verticalScrollBar()->value();
    // Scrolls only if part of the box is out of view, and then leaves a third of the viewport
    // above it: a top at 2000 in a viewport 900 high asks for 1700.
    if (box.top() < viewTop || box.bottom() > viewTop + viewport()->height())
        scrollTo(box.top() - viewport()->height() / 3.0);
    const int viewLeft = horizontalScrollBar()->value();
    if (box.left() < viewLeft || box.right() > viewLeft + viewport()->width())
        horizontalScrollBar()->setValue(int(box.left() - viewport()->width() / 3.0));
    viewport()->update();
}

} // namespace velira
