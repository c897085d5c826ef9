#pragma once

#include <QFrame>
#include <QKeySequence>
#include <QList>
#include <QString>

class QToolButton;

namespace velira {

struct NavigationDestination
{
    QString label;
    QString icon;         // outline form, shown while not selected
    QString selectedIcon; // filled form, shown while selected
    QKeySequence shortcut = {}; // chooses the destination from anywhere in the window
};

// A bottom bar of destinations: label under icon; the selected one has the
// filled icon and a gold bold label, the others the outline in muted grey.
// From the keyboard: Tab reaches each destination, the arrows move between
// them, Enter or Space chooses, and each destination's shortcut (shown in
// its tooltip) works while the bar is on screen.
class NavigationBar : public QFrame
{
    Q_OBJECT
public:
    explicit NavigationBar(QList<NavigationDestination> destinations, QWidget *parent = nullptr);

    int count() const { return int(m_destinations.size()); }
    int currentIndex() const { return m_current; }
    // Selects without emitting destinationChosen().
    void setCurrentIndex(int index);

    // The button of destination `index` (object name "destination<index>").
    QToolButton *button(int index) const;

Q_SIGNALS:
    // The user chose `index`; emitted also when it was already selected.
    void destinationChosen(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restyle();
    void choose(int index);

    QList<NavigationDestination> m_destinations;
    QList<QToolButton *> m_buttons;
    int m_current = 0;
};

} // namespace velira
