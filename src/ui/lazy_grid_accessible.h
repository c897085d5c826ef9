#pragma once

#include <QAccessibleWidget>

namespace velira {

class LazyGrid;

// What a screen reader sees of a lazy grid: its built cells in reading
// order, whatever order recycling left the widgets in, and none of the
// hidden ones waiting for reuse.
class LazyGridAccessible : public QAccessibleWidget
{
public:
    explicit LazyGridAccessible(LazyGrid *grid);

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;

private:
    QWidgetList cells() const;
};

// Makes every LazyGrid use LazyGridAccessible. Once per process; the later
// calls do nothing.
void installLazyGridAccessible();

} // namespace velira
