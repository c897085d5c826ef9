#include "lazy_grid.h"

#include "lazy_grid_accessible.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QScrollBar>

namespace velira {

LazyGrid::LazyGrid(Factory factory, GridMetrics metrics, QWidget *parent)
    : QWidget(parent)
    , m_factory(std::move(factory))
    , m_metrics(metrics)
{
    // Preferred, not Fixed: a fixed policy would make the height at the
    // hint's width (one column) the minimum of every layout above.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    installLazyGridAccessible();
    // A cell kept for the focus goes back to the pool once the focus has
    // gone elsewhere (not when the window merely loses it).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_kept && now && now != m_kept && !m_kept->isAncestorOf(now))
            letKeptGo();
    });
}

void LazyGrid::setRecycling(Binder bind, Releaser release)
{
    m_bind = std::move(bind);
    m_release = std::move(release);
}

void LazyGrid::setCount(int count)
{
    m_count = std::max(0, count);
    if (m_bind) {
        // Bound again where they stand: each cell keeps its place, and the
        // focus inside one stays there.
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            if (it.key() < m_count) {
                if (m_release)
                    m_release(it.value());
                m_bind(it.key(), it.value());
                ++it;
            } else {
                dropCell(it.value());
                it = m_cells.erase(it);
            }
        }
        if (m_kept && m_keptIndex < m_count) {
            if (m_release)
                m_release(m_kept);
            m_bind(m_keptIndex, m_kept);
        } else {
            letKeptGo();
        }
    } else {
        const auto cells = m_cells;
        m_cells.clear();
        for (QWidget *widget : cells)
            dropCell(widget);
        letKeptGo();
    }
    // A new set starts with the rows in view; the row around them waits
    // until they have been drawn.
    if (m_cells.isEmpty())
        m_rowsAround = false;
    updateGeometry();
    updateCells();
    parkSpares();
}

int LazyGrid::columns() const
{
    return gridColumns(m_metrics, width() - 2 * m_metrics.sideMargin);
}

int LazyGrid::rows() const
{
    return gridRows(m_count, columns());
}

QWidget *LazyGrid::cell(int index) const
{
    return m_cells.value(index, nullptr);
}

void LazyGrid::forEachLive(const std::function<void(int, QWidget *)> &visit) const
{
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it)
        visit(it.key(), it.value());
}

QWidgetList LazyGrid::cellsInOrder() const
{
    QWidgetList cells;
    cells.reserve(m_cells.size() + 1);
    bool keptPlaced = !m_kept;
    for (auto it = m_cells.cbegin(); it != m_cells.cend(); ++it) {
        if (!keptPlaced && m_keptIndex < it.key()) {
            cells << m_kept;
            keptPlaced = true;
        }
        cells << it.value();
    }
    if (!keptPlaced)
        cells << m_kept;
    return cells;
}

int LazyGrid::heightForWidth(int width) const
{
    const int columns = gridColumns(m_metrics, width - 2 * m_metrics.sideMargin);
    return gridHeight(m_metrics, gridRows(m_count, columns));
}

QSize LazyGrid::sizeHint() const
{
    const int width = m_metrics.columnStep + 2 * m_metrics.sideMargin;
    return {width, heightForWidth(width)};
}

QSize LazyGrid::minimumSizeHint() const
{
    return {0, 0};
}

bool LazyGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        findScrollArea();
    if (event->type() == QEvent::Paint && !m_rowsAround) {
        m_rowsAround = true;
        QMetaObject::invokeMethod(this, &LazyGrid::updateCells, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

bool LazyGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (m_scrollArea && watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        updateCells();
    return QWidget::eventFilter(watched, event);
}

void LazyGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateCells();
}

void LazyGrid::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    updateCells();
}

void LazyGrid::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_scrollArea)
        findScrollArea();
    updateCells();
}

void LazyGrid::findScrollArea()
{
    QAbstractScrollArea *found = nullptr;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up)) {
            found = area;
            break;
        }
    }
    if (found == m_scrollArea)
        return;
    if (m_scrollArea) {
        m_scrollArea->viewport()->removeEventFilter(this);
        m_scrollArea->verticalScrollBar()->disconnect(this);
    }
    m_scrollArea = found;
    if (!found)
        return;
    found->viewport()->installEventFilter(this);
    // The scroll area moves its content in its own handler, connected
    // before this one, so the cells are placed against the new position.
    // Once the view moves, the row around it is wanted at once.
    connect(found->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_rowsAround = true;
        updateCells();
    });
}

QRect LazyGrid::visibleArea() const
{
    if (!m_scrollArea)
        return rect();
    QWidget *viewport = m_scrollArea->viewport();
    const QPoint origin = mapFrom(viewport, QPoint(0, 0));
    return QRect(origin, viewport->size()).intersected(rect());
}

void LazyGrid::updateCells()
{
    if (!m_factory)
        return;
    if (m_updating) {
        // The view moved while the cells were being placed: place them
        // again for where it stands now, once this pass is done.
        m_updateAgain = true;
        return;
    }
    m_updating = true;
    do {
        m_updateAgain = false;
        placeCells();
    } while (m_updateAgain);
    m_updating = false;
}

void LazyGrid::placeCells()
{
    const int columns = this->columns();
    const int rows = gridRows(m_count, columns);
    // A grid that is not on screen keeps what it has until it is shown again.
    if (!isVisible()) {
        parkSpares();
        return;
    }
    const QRect area = visibleArea();
    RowSpan span = area.isEmpty() ? RowSpan{} : gridRowsIn(m_metrics, rows, area.top(), area.bottom() + 1);
    if (span.size() > 0 && m_rowsAround) {
        span.first = std::max(0, span.first - 1);
        span.last = std::min(rows - 1, span.last + 1);
    }
    const int firstIndex = span.first * columns;
    const int endIndex = span.size() > 0 ? std::min(m_count, (span.last + 1) * columns) : 0;

    bool changed = false;
    if (m_kept && !holdsFocus(m_kept)) {
        letKeptGo();
        changed = true;
    }
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (it.key() < firstIndex || it.key() >= endIndex) {
            if (holdsFocus(it.value()))
                keep(it.key(), it.value());
            else
                dropCell(it.value());
            it = m_cells.erase(it);
            changed = true;
        } else {
            it.value()->setGeometry(gridCell(m_metrics, width(), columns, it.key()));
            ++it;
        }
    }
    if (m_kept) {
        // Out of view it still stands at its own index, so going back to it
        // (by Tab or by scrolling) finds it in its place.
        m_kept->setGeometry(gridCell(m_metrics, width(), columns, m_keptIndex));
        if (m_keptIndex >= firstIndex && m_keptIndex < endIndex) {
            m_cells.insert(m_keptIndex, m_kept);
            m_kept = nullptr;
            m_keptIndex = -1;
            changed = true;
        }
    }
    for (int index = firstIndex; index < endIndex; ++index) {
        if (m_cells.contains(index))
            continue;
        QWidget *widget = takeSpare();
        if (widget) {
            m_bind(index, widget);
        } else {
            widget = m_factory(index, this);
            if (!widget)
                continue;
            if (widget->parentWidget() != this)
                widget->setParent(this);
        }
        widget->setGeometry(gridCell(m_metrics, width(), columns, index));
        widget->show();
        m_cells.insert(index, widget);
        changed = true;
    }
    parkSpares();
    if (changed) {
        chainFocus();
        Q_EMIT cellsChanged();
    }
}

bool LazyGrid::holdsFocus(const QWidget *cell) const
{
    // The window's focus, also while another window is active: hiding it
    // would hand it on once this window is active again.
    const QWidget *focus = cell->window()->focusWidget();
    return focus && (focus == cell || cell->isAncestorOf(focus));
}

void LazyGrid::keep(int index, QWidget *cell)
{
    if (m_kept && m_kept != cell)
        letKeptGo();
    m_kept = cell;
    m_keptIndex = index;
}

void LazyGrid::letKeptGo()
{
    QWidget *cell = m_kept;
    m_kept = nullptr;
    m_keptIndex = -1;
    if (!cell)
        return;
    if (m_bind && m_release)
        m_release(cell);
    hideCell(cell);
    if (m_bind)
        m_pool.append(cell);
    else
        cell->deleteLater();
}

void LazyGrid::dropCell(QWidget *cell)
{
    if (!m_bind) {
        // The cell may be handling the very event that scrolled it away.
        hideCell(cell);
        cell->deleteLater();
        return;
    }
    if (m_release)
        m_release(cell);
    if (holdsFocus(cell)) {
        // Its index is gone (the list got shorter): hidden at once, so it
        // never shows another cell with the focus in it.
        hideCell(cell);
        m_pool.append(cell);
        return;
    }
    m_leaving.append(cell);
}

void LazyGrid::hideCell(QWidget *cell)
{
    // Hidden with the focus, the cell would hand it to the next widget in
    // the chain, and the page would scroll to that one.
    if (holdsFocus(cell))
        cell->window()->focusWidget()->clearFocus();
    cell->hide();
}

QWidget *LazyGrid::takeSpare()
{
    // A cell that left in this same pass is reused as it stands, without a
    // hide and show.
    if (!m_leaving.isEmpty())
        return m_leaving.takeLast();
    if (!m_pool.isEmpty())
        return m_pool.takeLast();
    return nullptr;
}

void LazyGrid::parkSpares()
{
    for (QWidget *cell : std::as_const(m_leaving)) {
        cell->hide();
        m_pool.append(cell);
    }
    m_leaving.clear();
}

void LazyGrid::chainFocus()
{
    // Cells are built out of order while scrolling; Tab must still walk
    // them in reading order.
    QWidget *previous = nullptr;
    const QWidgetList cells = cellsInOrder();
    for (QWidget *widget : cells) {
        QList<QWidget *> focusable;
        if (widget->focusPolicy() & Qt::TabFocus)
            focusable << widget;
        const auto children = widget->findChildren<QWidget *>();
        for (QWidget *child : children) {
            if (child->focusPolicy() & Qt::TabFocus)
                focusable << child;
        }
        for (QWidget *next : std::as_const(focusable)) {
            if (previous)
                QWidget::setTabOrder(previous, next);
            previous = next;
        }
    }
}

} // namespace velira
