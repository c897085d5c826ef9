#pragma once

#include <QList>

class QWidget;

namespace velira {

// The widgets under `root` that Tab stops at, in reading order: the order
// of the layouts (top to bottom, then left to right, as they lay them out),
// then the children no layout holds, in the order they were made. A widget
// whose focus goes to another (a focus proxy) is no stop of its own.
QList<QWidget *> tabStopsInReadingOrder(QWidget *root);

// Makes Tab follow tabStopsInReadingOrder(root). Widgets built later (a band
// replaced once its answer arrives) otherwise join the end of the window's
// chain, behind everything below them.
void orderTabStops(QWidget *root);

} // namespace velira
