/*
 * Gives plain scroll areas an accessibility interface whose children are worked out afresh at each
 * question. The factory picks the interface by class name, and shownChildren() then builds the
 * list that childCount(), child(), indexOfChild() and childAt() share, in the order viewport,
 * horizontal bar, vertical bar, corner. Nothing is cached, so an index holds only until a bar
 * comes or goes.
 */
#include "scroll_area_accessible.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <mutex>

namespace velira {

namespace {

QAccessibleInterface *scrollAreaAccessible(const QString &className, QObject *object)
{
    // Asked from the most derived class up: a class with an interface of
    // its own (a tree, a text editor) is answered before these two names.
    if (className != QLatin1String("QAbstractScrollArea") && className != QLatin1String("QScrollArea"))
        return nullptr;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(object))
        return new ScrollAreaAccessible(area);
    return nullptr;
}

} // namespace

ScrollAreaAccessible::ScrollAreaAccessible(QAbstractScrollArea *area)
    : QAccessibleWidget(area, QAccessible::Client)
{
}

bool ScrollAreaAccessible::isValid() const
{
    // While the widget is being destroyed the cast fails, as it is no longer a scroll area by
    // then, and the interface counts as invalid.
    const auto *area = qobject_cast<const QAbstractScrollArea *>(object());
    return QAccessibleWidget::isValid() && area && area->viewport();
}

QWidgetList ScrollAreaAccessible::shownChildren() const
{
    QWidgetList children;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(object());
    if (!area)
        return children;
    if (QWidget *viewport = area->viewport())
        children.append(viewport);
    // The bars sit in containers of their own; those are the children.
    for (const QScrollBar *bar : { area->horizontalScrollBar(), area->verticalScrollBar() }) {
        // With only the vertical bar on show, its container is child 1, after the viewport at 0;
        // when the horizontal bar appears too, the vertical one moves to 2.
        if (bar && bar->isVisible() && bar->parentWidget())
            children.append(bar->parentWidget());
    }
    if (QWidget *corner = area->cornerWidget(); corner && corner->isVisible())
        children.append(corner);
    return children;
}

int ScrollAreaAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface *ScrollAreaAccessible::child(int index) const
{
    const QWidgetList children = shownChildren();
    if (index < 0 || index >= children.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(children.at(index));
}

int ScrollAreaAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || !child->object())
        return -1;
    // An object that is no widget casts to null, which is not in the list, so the answer is -1.
    return int(shownChildren().indexOf(qobject_cast<QWidget *>(child->object())));
}

QAccessibleInterface *ScrollAreaAccessible::childAt(int x, int y) const
{
    const QWidgetList children = shownChildren();
    if (children.isEmpty() || !widget()->isVisible())
        return nullptr;
    for (QWidget *child : children) {
        // x and y are screen coordinates, so the child's rectangle is moved there before the test.
        if (QRect(child->mapToGlobal(QPoint(0, 0)), child->size()).contains(x, y))
            return QAccessible::queryAccessibleInterface(child);
    }
    return nullptr;
}

void installScrollAreaAccessible()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(scrollAreaAccessible); });
}

} // namespace velira
