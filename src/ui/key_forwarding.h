#pragma once

#include <QList>
#include <Qt>

class QWidget;

namespace velira {

// Sends the presses of `keys` (without Ctrl or Alt) that `from` has no use
// for on to `to`: Page Down in a search field scrolls the pages searched.
// Lives as long as `from`.
void forwardKeys(QWidget *from, QWidget *to, const QList<Qt::Key> &keys);

} // namespace velira
