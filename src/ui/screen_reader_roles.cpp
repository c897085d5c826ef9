#include "screen_reader_roles.h"

#include "secret_field_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <mutex>
#include <utility>

namespace velira {

namespace {

const char secretProperty[] = "veliraSecret";
const char caretProperty[] = "veliraSecretCaret";

// Its role follows what the widget is when asked: many are made without a
// parent and put into a window later, after a first question.
class ContainerAccessible : public QAccessibleWidget
{
public:
    ContainerAccessible(QWidget *widget, QAccessible::Role inside)
        : QAccessibleWidget(widget, inside)
        , m_inside(inside)
    {
    }

    QAccessible::Role role() const override { return widget()->isWindow() ? QAccessible::Window : m_inside; }

private:
    QAccessible::Role m_inside;
};

QAccessibleInterface *containerRoles(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (className == QLatin1String("QWidget"))
        return new ContainerAccessible(widget, QAccessible::Client);
    // A stack of pages is a "layered pane" a screen reader names on the way
    // in; a grouping without a name is passed over, as the pages' own
    // titles are said when they come.
    if (className == QLatin1String("QFrame") || className == QLatin1String("QStackedWidget"))
        return new ContainerAccessible(widget, QAccessible::Grouping);
    if (className == QLatin1String("QLineEdit") && widget->property(secretProperty).toBool())
        return new SecretFieldAccessible(static_cast<QLineEdit *>(widget));
    return nullptr;
}

bool isSecretText(QAccessibleEvent *event)
{
    QObject *object = event->object();
    if (!object)
        return false;
    if (object->property(secretProperty).toBool())
        return true;
    const auto *field = qobject_cast<const QLineEdit *>(object);
    return field && field->echoMode() != QLineEdit::Normal;
}

QString bullets(const QString &text)
{
    return QString(text.size(), SecretFieldAccessible::bullet);
}

void maskSecretText(QAccessibleEvent *event);

// Hands `event` on to the platform's bridge as if no handler stood between.
void forward(QAccessibleEvent *event)
{
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(maskSecretText);
}

// Showing and hiding. A switch of pages shows or hides every widget of
// both, an event each; a screen reader drowning in them (Orca takes more
// than a hundred waiting for a deluge) drops what it should say, a
// notification among them. The top of each part shown or hidden is enough.
QList<QPointer<QObject>> &pendingShows()
{
    static QList<QPointer<QObject>> pending;
    return pending;
}

void forwardShows()
{
    const QList<QPointer<QObject>> shown = std::exchange(pendingShows(), {});
    QSet<const QObject *> all;
    for (const QPointer<QObject> &object : shown)
        all.insert(object.data());
    QSet<const QObject *> told;
    for (const QPointer<QObject> &object : shown) {
        if (!object || told.contains(object.data()))
            continue;
        if (auto *widget = qobject_cast<QWidget *>(object.data())) {
            bool withAnother = false;
            for (const QWidget *above = widget->parentWidget(); above && !withAnother;
                 above = above->parentWidget())
                withAnother = all.contains(above);
            if (withAnother || !widget->isVisible())
                continue;
        }
        told.insert(object.data());
        QAccessibleEvent event(object.data(), QAccessible::ObjectShow);
        forward(&event);
    }
}

// True when `event` is left out or kept for later.
bool heldBack(QAccessibleEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(event->object());
    if (!widget || event->child() >= 0)
        return false;
    if (event->type() == QAccessible::ObjectHide)
        return !widget->isWindow() && widget->parentWidget() && !widget->parentWidget()->isVisible();
    if (event->type() != QAccessible::ObjectShow)
        return false;
    // Children are shown before their parent: the part is known a turn later.
    if (pendingShows().isEmpty())
        QTimer::singleShot(0, QCoreApplication::instance(), forwardShows);
    pendingShows() << widget;
    return true;
}

// A line edit announces each change with the characters typed; for a
// secret, the bridge gets as many bullets instead.
void maskSecretText(QAccessibleEvent *event)
{
    if (heldBack(event))
        return;
    const QAccessible::Event type = event->type();
    // A caret "moved" to where it stood, as a field announces when the
    // focus comes, makes a screen reader take the field for its place
    // silently, and then say nothing of the focus.
    if (type == QAccessible::TextCaretMoved && event->object()
        && event->object()->property(secretProperty).toBool()) {
        const int position = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
        if (event->object()->property(caretProperty).toInt() == position)
            return;
        event->object()->setProperty(caretProperty, position);
    }
    if ((type != QAccessible::TextInserted && type != QAccessible::TextRemoved
         && type != QAccessible::TextUpdated)
        || !isSecretText(event)) {
        forward(event);
        return;
    }
    QObject *object = event->object();
    if (type == QAccessible::TextInserted) {
        const auto *change = static_cast<QAccessibleTextInsertEvent *>(event);
        QAccessibleTextInsertEvent masked(object, change->changePosition(), bullets(change->textInserted()));
        masked.setCursorPosition(change->cursorPosition());
        forward(&masked);
    } else if (type == QAccessible::TextRemoved) {
        const auto *change = static_cast<QAccessibleTextRemoveEvent *>(event);
        QAccessibleTextRemoveEvent masked(object, change->changePosition(), bullets(change->textRemoved()));
        masked.setCursorPosition(change->cursorPosition());
        forward(&masked);
    } else {
        const auto *change = static_cast<QAccessibleTextUpdateEvent *>(event);
        QAccessibleTextUpdateEvent masked(object, change->changePosition(), bullets(change->textRemoved()),
                                          bullets(change->textInserted()));
        masked.setCursorPosition(change->cursorPosition());
        forward(&masked);
    }
}

// Keys typed on a control inside the field (its eye) would go on to the
// field while the screen reader says each key as typed on a button.
class TypingOnlyInTheField : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = static_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        if (event->type() != QEvent::KeyPress || focus == field || !field->isAncestorOf(focus))
            return false;
        const QString typed = static_cast<QKeyEvent *>(event)->text();
        return !typed.isEmpty() && typed.at(0).isPrint() && typed != QStringLiteral(" ");
    }
};

} // namespace

void useScreenReaderRoles()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        QAccessible::installFactory(containerRoles);
        QAccessible::installUpdateHandler(maskSecretText);
    });
}

void markSecret(QLineEdit *field)
{
    useScreenReaderRoles();
    field->setProperty(secretProperty, true);
    field->setProperty(caretProperty, field->cursorPosition());
    field->installEventFilter(new TypingOnlyInTheField(field));
    // Naming the field has already made its interface: make it anew.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(field);
    if (made && !dynamic_cast<SecretFieldAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace velira
