/*
 * Presents a lazy grid to assistive tools through a factory registered with Qt's accessibility
 * layer. The children are read from the grid at each call, so an index holds only until its built
 * cells change.
 */
#include "lazy_grid_accessible.h"

#include "lazy_grid.h"

#include <mutex>

namespace velira {

namespace {

QAccessibleInterface *lazyGridAccessible(const QString &className, QObject *object)
{
    // Qt tries a factory with each class name up the inheritance chain; only the grid's own is
    // answered.
    if (className != QLatin1String(LazyGrid::staticMetaObject.className()))
        return nullptr;
    if (auto *grid = qobject_cast<LazyGrid *>(object))
        return new LazyGridAccessible(grid);
    return nullptr;
}

} // namespace

LazyGridAccessible::LazyGridAccessible(LazyGrid *grid)
    : QAccessibleWidget(grid)
{
}

QWidgetList LazyGridAccessible::cells() const
{
    const auto *grid = qobject_cast<const LazyGrid *>(object());
    return grid ? grid->cellsInOrder() : QWidgetList();
}

int LazyGridAccessible::childCount() const
{
    return int(cells().size());
}

QAccessibleInterface *LazyGridAccessible::child(int index) const
{
    const QWidgetList children = cells();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int LazyGridAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || !child->object())
        return -1;
    // An object that is not a widget casts to null, which matches no cell and gives -1; so does a
    // widget deeper inside a cell.
    return int(cells().indexOf(qobject_cast<QWidget *>(child->object())));
}

void installLazyGridAccessible()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(lazyGridAccessible); });
}

} // namespace velira
