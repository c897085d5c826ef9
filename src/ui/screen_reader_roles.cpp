#include "screen_reader_roles.h"

#include "secret_field_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QWidget>

#include <mutex>

namespace velira {

namespace {

const char secretProperty[] = "veliraSecret";

// Its role follows what the widget is when asked: many are made without a
// parent and put into a window later, after a first question.
class ContainerAccessible : public QAccessibleWidget
{
public:
    ContainerAccessible(QWidget *widget, QAccessible::Role inside)
        : QAccessibleWidget(widget, inside)
        , m_inside(inside)
    {}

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
    if (className == QLatin1String("QFrame"))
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

// A line edit announces each change with the characters typed; for a
// secret, the bridge gets as many bullets instead.
void maskSecretText(QAccessibleEvent *event)
{
    const QAccessible::Event type = event->type();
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
    // Naming the field has already made its interface: make it anew.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(field);
    if (made && !dynamic_cast<SecretFieldAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace velira
