/*
 * Breaks a row of items into lines. One pass, arrange(), serves both measuring and placing:
 * heightForWidth() and lineCount() run it without applying anything, setGeometry() runs it for
 * real, so a height promised for a width rests on the same line breaks as the final placement.
 * sizeHint() and minimumSize() look at the items directly, since neither knows a width to wrap at.
 */
#include "flow_layout.h"

#include <QWidget>

namespace velira {

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent)
    , m_horizontalSpacing(horizontalSpacing)
    , m_verticalSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt() returns null once the list is empty, which ends the loop. The layout owns its
    // items, but deleting a QLayoutItem leaves the widget it stands for alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

int FlowLayout::count() const
{
    return int(m_items.size());
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, the answer QLayout expects when a caller walks
    // past the end.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).first;
}

int FlowLayout::lineCount(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).second;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            size = size.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    // The widest and the tallest minimum are enough, because in the narrowest case each item has a
    // line to itself.
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // Everything on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        // The gap is added before each shown item but the first: three items 50 wide with a gap of
        // 10 make 50 + 60 + 60 = 170.
        width += hint.width() + (shown++ > 0 ? m_horizontalSpacing : 0);
        height = qMax(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QPair<int, int> FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    int lines = 0;
    // Items of one line share its height, so they are placed once the line
    // is complete.
    QList<QPair<QLayoutItem *, QSize>> line;
    const auto flush = [&] {
        if (line.isEmpty())
            return;
        if (apply) {
            int left = area.x();
            for (const auto &[item, size] : line) {
                // Centres the item in its line: 20 high in a line of 40 starts 10 lower.
                item->setGeometry(QRect(QPoint(left, y + (lineHeight - size.height()) / 2), size));
                left += size.width() + m_horizontalSpacing;
            }
        }
        ++lines;
        y += lineHeight + m_verticalSpacing;
        line.clear();
        lineHeight = 0;
        x = area.x();
    };

    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        QSize size = item->sizeHint();
        if (area.width() > 0)
            size.setWidth(qMin(size.width(), area.width()));
        // The minimum overrides the hint, but its width counts only up to the width of the line.
        size = size.expandedTo(item->minimumSize().boundedTo(QSize(area.width(), QWIDGETSIZE_MAX)));
        // Width 100, gap 10, items of 45: the second ends at 55 + 45 = 100 and fits, the third
        // would end at 155 and wraps. The first item of a line never wraps, however wide.
        if (!line.isEmpty() && x + size.width() > area.x() + area.width())
            flush();
        line.append({item, size});
        x += size.width() + m_horizontalSpacing;
        lineHeight = qMax(lineHeight, size.height());
    }
    flush();
    const QMargins margins = contentsMargins();
    // Each flush adds a gap below its line, so the last one comes off: two lines of 20 with a gap
    // of 10 leave y 60 further down, and 50 is used.
    const int used = lines == 0 ? 0 : y - m_verticalSpacing - area.y();
    return {used + margins.top() + margins.bottom(), lines};
}

} // namespace velira
