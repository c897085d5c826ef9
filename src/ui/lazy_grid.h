#pragma once

#include "grid_geometry.h"

#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

namespace velira {

// A grid of `count` equal cells that keeps widgets only for the rows in
// view, one row more above and below (built once the rows in view have
// been drawn, so a new set of cells reaches the screen sooner). Cells that leave are deleted or,
// once recycling is set, kept hidden and bound to the next cells that come
// into view, so scrolling builds no widgets once the pool is full. Its
// height covers every row, so it sits in a scrolling page like any other
// widget. A cell that holds the keyboard focus stays built while it is out
// of view, so scrolling away from it never moves the focus (which would
// scroll the page back to it). Knows nothing of what its cells show.
class LazyGrid : public QWidget
{
    Q_OBJECT

public:
    // Builds the widget of cell `index`, parented to `parent`.
    using Factory = std::function<QWidget *(int index, QWidget *parent)>;

    // Shows cell `index` in a widget built earlier for another cell.
    using Binder = std::function<void(int index, QWidget *cell)>;
    // A cell leaving the view, before it waits for reuse.
    using Releaser = std::function<void(QWidget *cell)>;

    explicit LazyGrid(Factory factory, GridMetrics metrics = {}, QWidget *parent = nullptr);

    // Keeps the widgets of cells that leave and rebinds them, instead of
    // deleting them and building new ones.
    void setRecycling(Binder bind, Releaser release);

    const GridMetrics &metrics() const { return m_metrics; }
    int count() const { return m_count; }
    // Drops (or rebinds) every cell widget and shows `count` new cells.
    void setCount(int count);

    int columns() const;
    int rows() const;

    // The live widget of cell `index`, or nullptr when it is not built.
    QWidget *cell(int index) const;
    int liveCount() const { return int(m_cells.size()); }
    // The cell kept out of view because it holds the focus, or nullptr.
    QWidget *keptCell() const { return m_kept; }
    int keptIndex() const { return m_kept ? m_keptIndex : -1; }
    // Widgets kept hidden for reuse.
    int spareCount() const { return int(m_pool.size()); }
    QList<int> liveIndexes() const { return m_cells.keys(); }
    // Calls `visit` for every live cell, in index order.
    void forEachLive(const std::function<void(int index, QWidget *cell)> &visit) const;
    // The built cells in reading order, the kept one in its place: the
    // order of Tab and of the accessibility tree.
    QWidgetList cellsInOrder() const;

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
    void placeCells();
    bool holdsFocus(const QWidget *cell) const;
    void keep(int index, QWidget *cell);
    void letKeptGo();
    void dropCell(QWidget *cell);
    void hideCell(QWidget *cell);
    QWidget *takeSpare();
    void parkSpares();
    void chainFocus();

    Factory m_factory;
    Binder m_bind;
    Releaser m_release;
    GridMetrics m_metrics;
    int m_count = 0;
    QMap<int, QWidget *> m_cells;
    QList<QWidget *> m_leaving; // released this pass, still shown
    QList<QWidget *> m_pool;    // hidden, ready for reuse
    QPointer<QWidget> m_kept; // out of view, holding the focus
    int m_keptIndex = -1;
    QPointer<QAbstractScrollArea> m_scrollArea;
    bool m_updating = false;
    bool m_updateAgain = false; // the view moved during an update
    bool m_rowsAround = false;  // the row above and below the view is built too
};

} // namespace velira
