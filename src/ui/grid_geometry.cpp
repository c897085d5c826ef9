#include "grid_geometry.h"

#include <algorithm>

namespace velira {

int gridColumns(const GridSpec &spec, int innerWidth)
{
    if (innerWidth <= 0 || spec.columnStep <= 0)
        return 1;
    return std::max(1, (innerWidth + spec.columnStep - 1) / spec.columnStep);
}

int gridRows(int count, int columns)
{
    if (count <= 0)
        return 0;
    columns = std::max(1, columns);
    return (count + columns - 1) / columns;
}

int gridHeight(const GridSpec &spec, int rows)
{
    return rows <= 0 ? 0 : rows * spec.rowHeight + (rows - 1) * spec.gap;
}

QRect gridCell(const GridSpec &spec, int outerWidth, int columns, int index)
{
    columns = std::max(1, columns);
    const int inner = std::max(0, outerWidth - 2 * spec.sideMargin);
    const int column = index % columns;
    const int row = index / columns;
    // Left edge of each column within the inner width plus one trailing gap.
    const auto edge = [&](int c) { return int(qint64(c) * (inner + spec.gap) / columns); };
    const int left = spec.sideMargin + edge(column);
    const int width = std::max(0, edge(column + 1) - edge(column) - spec.gap);
    return {left, row * (spec.rowHeight + spec.gap), width, spec.rowHeight};
}

RowSpan gridRowsIn(const GridSpec &spec, int rows, int top, int bottom)
{
    if (rows <= 0 || bottom <= top)
        return {};
    const int pitch = spec.rowHeight + spec.gap;
    top = std::max(0, top);
    // A row meets the span when it starts before `bottom` and ends after `top`.
    int first = top / pitch;
    if (top - first * pitch >= spec.rowHeight)
        ++first; // `top` falls in the gap under row `first`
    const int last = std::min(rows - 1, (bottom - 1) / pitch);
    if (first > last)
        return {};
    return {first, last};
}

} // namespace velira
