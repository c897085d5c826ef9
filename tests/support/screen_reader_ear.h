#pragma once

#include <QAccessible>
#include <QList>
#include <QString>
#include <QStringList>

namespace velira {

// A focus change as a screen reader gets it, with the window it would take
// for the control's own: the outermost window, dialog or frame above it.
struct HeardFocus
{
    QString name;
    QAccessible::Role role = QAccessible::NoRole;
    QAccessible::Role windowRole = QAccessible::NoRole;
    bool windowActive = false;
    // Frames (QAccessible::Border) between the control and its window.
    int framesAbove = 0;
    // The control and its ancestors, as "role:class" from the control up.
    QStringList path;

    // Orca speaks a focus change only from the active window it finds.
    bool spoken() const { return windowActive && framesAbove == 0; }
};

// Listens to what the accessibility bridge is told, as a screen reader on
// the other side would: focus changes, notifications shown, text inserted
// into password fields and caret moves. Only one at a time.
class ScreenReaderEar
{
public:
    ScreenReaderEar();
    ~ScreenReaderEar();
    ScreenReaderEar(const ScreenReaderEar &) = delete;
    ScreenReaderEar &operator=(const ScreenReaderEar &) = delete;

    QList<HeardFocus> focuses;
    // The names of the notifications shown, in order.
    QStringList notifications;
    // What a screen reader would speak, in order: the names of the focus
    // changes it speaks and the notifications.
    QStringList said;
    // Text inserted into password fields, as the events carried it.
    QStringList passwordText;
    // How many showing and hiding changes came.
    int showingChanges = 0;
    // The new names of the focused object, which a screen reader says.
    QStringList focusedNames;
    // Caret positions moved to, with the name of the object.
    QList<QPair<QString, int>> caretMoves;

    void clear();
    // The names of the focus changes a screen reader would speak, and of
    // those it would drop ("name (silent)").
    QStringList focusNames() const;

    void hear(QAccessibleEvent *event);

private:
    bool m_wasActive = false;
};

} // namespace velira
