/*
 * An event filter on the application object sees key presses before their receivers and turns a
 * plain Enter on a focused button into a click. Whatever does not qualify returns false and goes
 * on its usual way.
 */
#include "keyboard_activation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace velira {

namespace {

class EnterPressesButtons : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        // Enter on the keypad arrives with KeypadModifier set, so that flag alone is let through.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        // Auto-repeat is left out so that holding Enter clicks only once.
        if (!button || !button->hasFocus() || !button->isEnabled() || key->isAutoRepeat())
            return false;
        // A dialog's default buttons already handle Enter themselves.
        if (auto *push = qobject_cast<QPushButton *>(button);
            push && (push->autoDefault() || push->isDefault()))
            return false;
        button->click();
        return true;
    }
};

} // namespace

void installKeyboardActivation(QApplication &app)
{
    static const char *const name = "veliraEnterPressesButtons";
    // The object name marks an installed filter, so a second call stops here.
    if (app.findChild<QObject *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new EnterPressesButtons(&app);
    filter->setObjectName(QLatin1String(name));
    app.installEventFilter(filter);
}

} // namespace velira
