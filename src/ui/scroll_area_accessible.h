#pragma once

#include <QAccessibleWidget>

class QAbstractScrollArea;

namespace velira {

// What a screen reader sees of a scroll area: its viewport, the scroll bars
// on show and the corner widget, as Qt's own interface has it, except that a
// child index asked for after the bars came or went gives nothing instead of
// reading past the list (the toolkit's interface does not check it).
class ScrollAreaAccessible : public QAccessibleWidget
{
public:
    explicit ScrollAreaAccessible(QAbstractScrollArea *area);

    bool isValid() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    QWidgetList shownChildren() const;
};

// Makes every scroll area of the application use ScrollAreaAccessible (item
// views and text editors keep their own interfaces). Once per process; the
// later calls do nothing.
void installScrollAreaAccessible();

} // namespace velira
