#pragma once

#include "grid_geometry.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

namespace velira {

// A grid of `count` equal cells that builds widgets only for the rows in
// view, one row more above and below; the others are deleted as they
// leave. Its height covers every row, so it sits in a scrolling page like
// any other widget. Knows nothing of what its cells show.
class LazyGrid : public QWidget
{
    Q_OBJECT

public:
    // Builds the widget of cell `index`, parented to `parent`.
    using Factory = std::function<QWidget *(int index, QWidget *parent)>;

    explicit LazyGrid(Factory factory, GridMetrics metrics = {}, QWidget *parent = nullptr);

    const GridMetrics &metrics() const { return m_metrics; }
    int count() const { return m_count; }
    // Drops every cell widget and shows `count` new cells.
    void setCount(int count);

    int columns() const;
    int rows() const;

    // The live widget of cell `index`, or nullptr when it is not built.
    QWidget *cell(int index) const;
    int liveCount() const { return int(m_cells.size()); }
    QList<int> liveIndexes() const { return m_cells.keys(); }
    // Calls `visit` for every live cell, in index order.
    void forEachLive(const std::function<void(int index, QWidget *cell)> &visit) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The set of built cells changed (after scrolling or resizing).
    void cellsChanged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void findScrollArea();
    QRect visibleArea() const;
    void updateCells();
    void dropCell(QWidget *cell);
    void chainFocus();

    Factory m_factory;
    GridMetrics m_metrics;
    int m_count = 0;
    QMap<int, QWidget *> m_cells;
    QPointer<QAbstractScrollArea> m_scrollArea;
    bool m_updating = false;
};

} // namespace velira
