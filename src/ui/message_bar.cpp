/*
 * Floats one temporary message over the bottom of a top-level window. The free showMessage() finds
 * or creates the window's bar; the member showMessage() then sets the text, fits the bar to the
 * window, shows it and starts a single-shot timer that ends in dismiss(). An event filter on the
 * window re-places the bar on resize and raises it over children added later. A custom accessible
 * interface makes screen readers read the message itself.
 */
#include "message_bar.h"
#include "make_label.h"
#include "screen_reader_roles.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace velira {

namespace {
constexpr int sideMargin = 16;
constexpr int bottomMargin = 16;
constexpr int widest = 560;

// Screen readers meet the bar as a notification named by its message, so
// the message itself is what they read, not a label about it (an alert is
// not spoken when it shows).
class MessageBarAccessible : public QAccessibleWidget
{
public:
    explicit MessageBarAccessible(MessageBar *bar)
        : QAccessibleWidget(bar, QAccessible::Notification)
    {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const MessageBar *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *messageBarAccessible(const QString &className, QObject *object)
{
    // Qt asks an accessibility factory by class name; nullptr means this factory does not serve
    // that class, and the lookup goes on elsewhere.
    if (className == QLatin1String(MessageBar::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new MessageBarAccessible(static_cast<MessageBar *>(object));
    return nullptr;
}

} // namespace

MessageBar::MessageBar(QWidget *window, std::chrono::milliseconds duration)
    : QFrame(window)
    , m_duration(duration)
{
    Q_ASSERT(window && window->isWindow());
    // A function-local static installs the factory once per process, however many windows get a
    // bar.
    static const bool accessibleFactoryInstalled
        = (QAccessible::installFactory(messageBarAccessible), true);
    Q_UNUSED(accessibleFactoryInstalled);
    useScreenReaderRoles();
    setObjectName(QStringLiteral("messageBar"));
    setProperty("messageBar", true);
    setAttribute(Qt::WA_StyledBackground);

    m_label = makeLabel(QString(), TextRole::Body, LabelOption::Wrap, this);
    m_label->setObjectName(QStringLiteral("messageBarText"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 12, 18, 12);
    row->addWidget(m_label);

    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MessageBar::dismiss);
    window->installEventFilter(this);
    hide();
}

void MessageBar::showMessage(const QString &text)
{
    // Read before show() changes it: a bar that is already up gets no show event from Qt, so one
    // is sent by hand below.
    const bool shownBefore = isVisible();
    m_label->setText(text);
    place();
    show();
    raise();
    m_timer.start(m_duration);
    // Announced every time, also when the same words come again: a screen
    // reader speaks a notification when it shows.
    if (shownBefore) {
        QAccessibleEvent shown(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    Q_EMIT announced(text);
}

void MessageBar::dismiss()
{
    m_timer.stop();
    // isHidden() reports the bar's own state, so a bar in a window that is itself hidden is still
    // dismissed, while a repeated call emits nothing.
    if (isHidden())
        return;
    hide();
    Q_EMIT dismissed();
}

QString MessageBar::text() const
{
    // The label keeps its last words after hiding, so visibility decides whether there is a
    // current message.
    return isVisible() ? m_label->text() : QString();
}

void MessageBar::setBottomInset(int pixels)
{
    m_bottomInset = pixels;
    place();
}

MessageBar *MessageBar::of(const QWidget *context)
{
    if (!context)
        return nullptr;
    return context->window()->findChild<MessageBar *>(QString(), Qt::FindDirectChildrenOnly);
}

bool MessageBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize && isVisible())
        place();
    if (watched == parent() && event->type() == QEvent::ChildAdded && isVisible())
        raise();   // a page pushed later must not cover the bar
    return QFrame::eventFilter(watched, event);
}

void MessageBar::place()
{
    const QWidget *window = parentWidget();
    // A 1000 px window gives the full 560 px with x = 220; a 400 px window gives 400 - 32 = 368.
    // At 32 px or less the old geometry stays.
    const int width = qMin(widest, window->width() - 2 * sideMargin);
    if (width <= 0)
        return;
    // The wrapped text's height depends on the width, so the width is settled first. Without a
    // height-for-width layout the result is -1 and the size hint serves.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2,
                window->height() - height - bottomMargin - m_bottomInset, width, height);
}

void showMessage(QWidget *context, const QString &text)
{
    if (!context)
        return;
    MessageBar *bar = MessageBar::of(context);
    if (!bar)
        bar = new MessageBar(context->window());
    bar->showMessage(text);
}

} // namespace velira
