#include "grid_geometry.h"

#include <algorithm>

namespace velira {

int gridColumns(const GridMetrics &metrics, int innerWidth)
{
    if (innerWidth <= 0 || metrics.columnStep <= 0)
        return 1;
    return std::max(1, (innerWidth + metrics.columnStep - 1) / metrics.columnStep);
}

int gridRows(int count, int columns)
{
    if (count <= 0)
        return 0;
    columns = std::max(1, columns);
    return (count + columns - 1) / columns;
}

int gridHeight(const GridMetrics &metrics, int rows)
{
    return rows <= 0 ? 0 : rows * metrics.rowHeight + (rows - 1) * metrics.gap;
}

QRect gridCell(const GridMetrics &metrics, int outerWidth, int columns, int index)
{
    columns = std::max(1, columns);
    const int inner = std::max(0, outerWidth - 2 * metrics.sideMargin);
    const int column = index % columns;
    const int row = index / columns;
    // Left edge of each column within the inner width plus one trailing gap.
    const auto edge = [&](int c) { return int(qint64(c) * (inner + metrics.gap) / columns); };
    const int left = metrics.sideMargin + edge(column);
    const int width = std::max(0, edge(column + 1) - edge(column) - metrics.gap);
    return {left, row * (metrics.rowHeight + metrics.gap), width, metrics.rowHeight};
}

RowSpan gridRowsIn(const GridMetrics &metrics, int rows, int top, int bottom)
{
    if (rows <= 0 || bottom <= top)
        return {};
    const int pitch = metrics.rowHeight + metrics.gap;
    top = std::max(0, top);
    // A row meets the span when it starts before `bottom` and ends after `top`.
    int first = top / pitch;
    if (top - first * pitch >= metrics.rowHeight)
        ++first; // `top` falls in the gap under row `first`
    const int last = std::min(rows - 1, (bottom - 1) / pitch);
    if (first > last)
        return {};
    return {first, last};
}

} // namespace velira
