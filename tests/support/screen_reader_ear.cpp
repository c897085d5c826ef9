/*
 * Lets a test hear the accessibility events Qt would send to a screen reader. The plugin at the
 * end is linked into the program and gives Qt an EarBridge, which passes each event to the
 * ScreenReaderEar alive at that moment, found through a file-wide pointer. hear() then sorts the
 * event into the ear's public lists. A test makes the ear before the action it wants to hear, and
 * calls clear() to start afresh.
 */
#include "screen_reader_ear.h"

#include <QAccessibleBridge>
#include <QAccessibleBridgePlugin>
#include <QtGui/private/qguiapplication_p.h>
#include <QtPlugin>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace velira {

namespace {

// Not owned; null while no ear lives, and the bridge then drops what it gets.
ScreenReaderEar *listening = nullptr;

bool isWindowLike(QAccessible::Role role)
{
    return role == QAccessible::Window || role == QAccessible::Dialog || role == QAccessible::Border;
}

// A face may have no QObject behind it; its class part then stays empty.
QString pathStep(QAccessibleInterface *face)
{
    const QObject *object = face->object();
    return QStringLiteral("%1:%2")
        .arg(int(face->role()))
        .arg(object ? QString::fromLatin1(object->metaObject()->className()) : QString());
}

HeardFocus focusOn(QAccessibleInterface *face)
{
    HeardFocus heard;
    heard.name = face->text(QAccessible::Name);
    heard.role = face->role();
    heard.path << pathStep(face);
    QAccessibleInterface *window = nullptr;
    for (QAccessibleInterface *above = face->parent(); above && above->role() != QAccessible::Application;
         above = above->parent()) {
        heard.path << pathStep(above);
        if (above->role() == QAccessible::Border)
            ++heard.framesAbove;
        // Overwritten on the way up, so the outermost one stays.
        if (isWindowLike(above->role()))
            window = above;
    }
    if (window) {
        heard.windowRole = window->role();
        heard.windowActive = window->state().active;
        // The loop counted the window itself too when it is a frame. A control in a frame inside
        // an outermost frame goes from 2 to 1, one directly in the outermost frame from 1 to 0.
        if (window->role() == QAccessible::Border)
            --heard.framesAbove;
    }
    return heard;
}

class EarBridge : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface *) override { }
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override
    {
        if (listening)
            listening->hear(event);
    }
};

} // namespace

namespace {

QPlatformAccessibility *platformAccessibility()
{
    QPlatformIntegration *platform = QGuiApplicationPrivate::platformIntegration();
    return platform ? platform->accessibility() : nullptr;
}

} // namespace

ScreenReaderEar::ScreenReaderEar()
{
    Q_ASSERT(!listening);
    listening = this;
    // As when a screen reader starts: Qt then takes the path it keeps for
    // one (update handlers included), not the one for nobody listening.
    if (QPlatformAccessibility *accessibility = platformAccessibility()) {
        // Kept so the destructor can put the state back as it was found.
        m_wasActive = accessibility->isActive();
        accessibility->setActive(true);
    }
}

ScreenReaderEar::~ScreenReaderEar()
{
    if (QPlatformAccessibility *accessibility = platformAccessibility())
        accessibility->setActive(m_wasActive);
    listening = nullptr;
}

void ScreenReaderEar::clear()
{
    // m_wasActive stays, as the destructor still needs it.
    focuses.clear();
    notifications.clear();
    said.clear();
    showingChanges = 0;
    passwordText.clear();
    caretMoves.clear();
    focusedNames.clear();
}

QStringList ScreenReaderEar::focusNames() const
{
    QStringList names;
    for (const HeardFocus &focus : focuses)
        names << (focus.spoken() ? focus.name : focus.name + QStringLiteral(" (silent)"));
    return names;
}

void ScreenReaderEar::hear(QAccessibleEvent *event)
{
    QAccessibleInterface *face = event->accessibleInterface();
    if (!face)
        return;
    switch (event->type()) {
    case QAccessible::Focus:
        focuses << focusOn(face);
        // Silent focus changes are kept in `focuses` too, but only a spoken one reaches `said`.
        if (focuses.last().spoken())
            said << focuses.last().name;
        break;
    case QAccessible::ObjectHide:
        ++showingChanges;
        break;
    case QAccessible::ObjectShow:
        ++showingChanges;
        if (face->role() == QAccessible::Notification) {
            notifications << face->text(QAccessible::Name);
            said << notifications.last();
        }
        break;
    case QAccessible::TextInserted:
        if (face->state().passwordEdit)
            passwordText << static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
        break;
    case QAccessible::TextUpdated:
        // An update replaces text; only the new part is kept, not what was removed.
        if (face->state().passwordEdit)
            passwordText << static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted();
        break;
    case QAccessible::NameChanged:
        // A name change counts only while the object has focus; it goes to focusedNames, not into
        // `said`.
        if (face->state().focused)
            focusedNames << face->text(QAccessible::Name);
        break;
    case QAccessible::TextCaretMoved:
        caretMoves << qMakePair(face->text(QAccessible::Name),
                                static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition());
        break;
    default:
        break;
    }
}

} // namespace velira

// Headless, no screen reader runs, and Qt hands its events only to the
// platform's bridges: the ear is one.
class EarBridgePlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "listening_bridge.json")
public:
    QAccessibleBridge *create(const QString &) override { return new velira::EarBridge; }
};

// Registers the plugin as a static one; without this Qt wouldn't find the bridge, and the ear's
// lists would stay empty.
Q_IMPORT_PLUGIN(EarBridgePlugin)

#include "screen_reader_ear.moc"
