/*
 * Speaks through a one-pixel child widget whose accessible name is the current text. announce()
 * finds or creates the window's announcer, and say() stores the text before it raises the show
 * event, since a screen reader responding to that event asks for the name.
 */
#include "announcer.h"

#include "screen_reader_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace velira {

namespace {

class AnnouncerAccessible : public QAccessibleWidget
{
public:
    explicit AnnouncerAccessible(Announcer *announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const Announcer *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *announcerAccessible(const QString &className, QObject *object)
{
    // Null for other classes lets Qt go on to its remaining factories.
    if (className == QLatin1String(Announcer::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new AnnouncerAccessible(static_cast<Announcer *>(object));
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window)
    : QWidget(window)
{
    // A function-local static, so the factory is installed once per process however many windows
    // get an announcer.
    static const bool factoryInstalled = (QAccessible::installFactory(announcerAccessible), true);
    Q_UNUSED(factoryInstalled);
    useScreenReaderRoles();
    setObjectName(QStringLiteral("announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 1, 1);
    hide();
}

Announcer *Announcer::of(QWidget *context)
{
    QWidget *window = context->window();
    if (auto *found = window->findChild<Announcer *>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new Announcer(window);
}

void Announcer::say(const QString &text)
{
    m_text = text;
    // isHidden() reads the widget's own flag, so after the first call the other branch runs even
    // while the window is off screen.
    if (isHidden()) {
        // Its first showing is its first announcement.
        show();
        lower();
    } else {
        // A screen reader speaks a notification when it is shown: each
        // text, the same again included, is shown anew.
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    Q_EMIT said(text);
}

void announce(QWidget *context, const QString &text)
{
    if (context && !text.isEmpty())
        Announcer::of(context)->say(text);
}

} // namespace velira
