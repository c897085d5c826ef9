/*
 * Presents the paper button to assistive technology together with one radio button per action of
 * its menu. Once the factory is installed, QAccessible asks it for the interface of an object and
 * gets a PaperButtonAccessible for a PaperButton. That interface makes its children on demand and
 * registers them with QAccessible, keeping only their ids. A choice copies nothing: it reads name
 * and checked state from its action and its place from the button, and pressing it triggers the
 * action as the menu's item would.
 */
#include "paper_button_accessible.h"

#include "paper_button.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <mutex>

namespace velira {

namespace {

// One paper of the button's menu, as a radio button of the button.
class PaperChoiceAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    PaperChoiceAccessible(PaperButton *button, QAction *action)
        : m_button(button)
        , m_action(action)
    {
    }

    // Both pointers are QPointers, so when the button or the action is destroyed while a client
    // still holds this interface, it turns invalid instead of dangling.
    bool isValid() const override { return m_button && m_action; }
    // No object of its own: the menu's item speaks for the action.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_button ? m_button->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_button); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_action)
            return {};
        switch (t) {
        case QAccessible::Name:
            return m_action->text();
        case QAccessible::Description:
            return m_action->toolTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }
    // Where the button is: the choices have no place of their own until the
    // menu opens.
    QRect rect() const override
    {
        // Global coordinates, as QAccessible expects. The choices all answer with the button's one
        // rectangle, so a point on the screen cannot tell them apart.
        if (!m_button)
            return {};
        return QRect(m_button->mapToGlobal(QPoint(0, 0)), m_button->size());
    }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.checkable = true;
        // Read from the action at each query, so a paper changed by key or by menu shows here
        // without any update.
        state.checked = m_action && m_action->isChecked();
        state.disabled = !m_button || !m_button->isEnabled();
        return state;
    }

    // The cast matters: the class has two interface bases, and the action part lies at another
    // address than `this`. Handing out a bare `this` as void * would make the caller use the wrong
    // virtual table.
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }

    QStringList actionNames() const override { return { pressAction() }; }
    QString localizedActionDescription(const QString &) const override
    {
        return m_action ? m_action->toolTip() : QString();
    }
    void doAction(const QString &name) override
    {
        // An unknown action name, a destroyed button or action, or a disabled button ends the call
        // without effect, in line with the disabled state that state() reports.
        if (name != pressAction() || !m_action || !m_button || !m_button->isEnabled())
            return;
        m_button->choices()->hide(); // as a click on the item would
        m_action->trigger();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<PaperButton> m_button;
    QPointer<QAction> m_action;
};

QAccessibleInterface *paperButtonAccessible(const QString &className, QObject *object)
{
    // The name must carry the namespace, as the meta-object reports it. Null means the factory has
    // no answer for this class, and QAccessible goes on looking elsewhere.
    if (className == QLatin1String("velira::PaperButton")) {
        if (auto *button = qobject_cast<PaperButton *>(object))
            return new PaperButtonAccessible(button);
    }
    return nullptr;
}

} // namespace

PaperButtonAccessible::PaperButtonAccessible(PaperButton *button)
    : QAccessibleWidget(button, QAccessible::ButtonMenu)
{
    addControllingSignal(QStringLiteral("clicked(bool)"));
}

// The choices have no QObject whose end would remove them from QAccessible's registry, so the
// button's interface deletes them by id. Slots still at 0 were never asked for.
PaperButtonAccessible::~PaperButtonAccessible()
{
    for (const QAccessible::Id id : std::as_const(m_choices)) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

PaperButton *PaperButtonAccessible::button() const
{
    // The cast holds because the constructor accepts nothing but a PaperButton.
    return static_cast<PaperButton *>(widget());
}

int PaperButtonAccessible::childCount() const
{
    return int(button()->choices()->actions().size());
}

QAccessibleInterface *PaperButtonAccessible::child(int index) const
{
    const QList<QAction *> actions = button()->choices()->actions();
    if (index < 0 || index >= actions.size())
        return nullptr;
    // One slot per action, 0 meaning not made yet. With three actions, a first child(2) makes
    // three zeros and fills only the last; slots 0 and 1 wait until they are asked for.
    m_choices.resize(actions.size(), 0);
    QAccessible::Id &id = m_choices[index];
    // An id whose interface has been deleted from the registry meanwhile is replaced by a fresh
    // one, so the slot never stays dead.
    if (id == 0 || !QAccessible::accessibleInterface(id))
        id = QAccessible::registerAccessibleInterface(new PaperChoiceAccessible(button(), actions.at(index)));
    return QAccessible::accessibleInterface(id);
}

int PaperButtonAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Finds only children that child() has already handed out; anything else gives -1.
    for (qsizetype at = 0; at < m_choices.size(); ++at) {
        if (m_choices.at(at) != 0 && QAccessible::accessibleInterface(m_choices.at(at)) == child)
            return int(at);
    }
    return -1;
}

QAccessibleInterface *PaperButtonAccessible::childAt(int, int) const
{
    return nullptr;
}

QStringList PaperButtonAccessible::actionNames() const
{
    return QStringList { pressAction(), showMenuAction() } + QAccessibleWidget::actionNames();
}

void PaperButtonAccessible::doAction(const QString &actionName)
{
    // Pressing and showing the menu are the same thing for this button, so both go through
    // click(). A disabled button swallows them here, and they do not reach the base class.
    if (actionName == pressAction() || actionName == showMenuAction()) {
        if (button()->isEnabled())
            button()->click();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

// Should run before the button's interface is first asked for: QAccessible keeps the interface it
// made for an object, and a factory added later does not replace it.
void installPaperButtonAccessible()
{
    static std::once_flag installed;
    std::call_once(installed, [] { QAccessible::installFactory(paperButtonAccessible); });
}

} // namespace velira
