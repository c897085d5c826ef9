#pragma once

#include <QRect>

namespace velira {

// The measures of a grid of equal cells: how wide a column may grow before
// another one fits, the fixed row height, the gaps and the side margins.
struct GridMetrics
{
    int columnStep = 574; // a column of at most 560 plus one gap
    int rowHeight = 246;
    int gap = 14;
    int sideMargin = 18;
};

// Columns for `innerWidth` (the width inside the side margins): the
// smallest whole number not below innerWidth / columnStep, at least 1.
int gridColumns(const GridMetrics &metrics, int innerWidth);

int gridRows(int count, int columns);

// Height of `rows` rows with the gaps between them (no margin above or below).
int gridHeight(const GridMetrics &metrics, int rows);

// The cell of `index` in a grid `outerWidth` wide (margins included). The
// columns share the inner width equally; leftover pixels go one each to the
// first columns' right edges so the last column ends exactly at the margin.
QRect gridCell(const GridMetrics &metrics, int outerWidth, int columns, int index);

// Rows that meet the vertical span [top, bottom) of the grid's own
// coordinates, as [first, last]; last < first when none does.
struct RowSpan
{
    int first = 0;
    int last = -1;
    int size() const { return last < first ? 0 : last - first + 1; }
};
RowSpan gridRowsIn(const GridMetrics &metrics, int rows, int top, int bottom);

} // namespace velira
