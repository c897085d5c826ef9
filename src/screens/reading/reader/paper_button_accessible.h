#pragma once

#include <QAccessibleWidget>

namespace velira {

class PaperButton;

// What assistive technology sees of the paper button: the button, with its
// three choices as children that can be found, read (checked or not) and
// pressed. The button's menu is a popup, and popups are not in the
// application's accessibility tree, so voice control could not reach
// "Noite" through it.
class PaperButtonAccessible : public QAccessibleWidget
{
public:
    explicit PaperButtonAccessible(PaperButton *button);
    ~PaperButtonAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;

private:
    PaperButton *button() const;

    mutable QList<QAccessible::Id> m_choices;
};

// Makes every PaperButton use PaperButtonAccessible. Once per process; the
// later calls do nothing.
void installPaperButtonAccessible();

} // namespace velira
