/*
 * Walks a widget tree depth first to list its Tab stops, then links them into Qt's focus chain
 * pair by pair. collectChildren() takes a widget's layout first, then a scroll area's viewport,
 * then the remaining children; collect() adds the widget itself before what is inside it. The root
 * is not listed, as the walk begins with its children.
 */
#include "tab_order.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QSet>
#include <QWidget>

namespace velira {

namespace {

bool isTabStop(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && widget->isEnabled();
}

void collect(QWidget *widget, QList<QWidget *> &stops);

void collectLayout(QLayout *layout, QList<QWidget *> &stops, QSet<QWidget *> &visited)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (QWidget *child = item->widget()) {
            visited.insert(child);
            collect(child, stops);
        } else if (QLayout *inner = item->layout()) {
            collectLayout(inner, stops, visited);
        }
    }
}

void collectChildren(QWidget *widget, QList<QWidget *> &stops)
{
    // Widgets in a layout are also in children(), so what has been walked is noted here to keep a
    // stop from being listed twice.
    QSet<QWidget *> visited;
    if (QLayout *layout = widget->layout())
        collectLayout(layout, stops, visited);
    // A scroll area holds its page in the viewport, outside any layout.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(widget)) {
        visited.insert(area->viewport());
        collect(area->viewport(), stops);
    }
    for (QObject *object : widget->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (child && !child->isWindow() && !visited.contains(child))
            collect(child, stops);
    }
}

void collect(QWidget *widget, QList<QWidget *> &stops)
{
    // This is not the opposite of isVisible(): a child of a window not shown yet can still be
    // ordered. A hidden widget drops out with all that is inside it.
    if (widget->isHidden())
        return;
    if (isTabStop(widget))
        stops.append(widget);
    collectChildren(widget, stops);
}

} // namespace

QList<QWidget *> tabStopsInReadingOrder(QWidget *root)
{
    QList<QWidget *> stops;
    if (root)
        collectChildren(root, stops);
    return stops;
}

void orderTabStops(QWidget *root)
{
    const QList<QWidget *> stops = tabStopsInReadingOrder(root);
    // Each call puts the second widget right after the first, so the pairs must run front to back:
    // A-B, then B-C.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops.at(i - 1), stops.at(i));
}

} // namespace velira
