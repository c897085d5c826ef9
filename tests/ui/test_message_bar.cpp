/*
 * Checks how the message bar shows, replaces and dismisses messages, how the free helper finds or
 * makes a bar, and what assistive technology is told. The accessibility events come in by one of
 * two routes, the bridge plugin built into this program or an update handler that one test
 * installs, and both end in the same function. That function appends to a list reached through a
 * global pointer, which is set only while the announcement test runs. At other times events are
 * dropped.
 */
#include "ui/message_bar.h"

#include <QAccessible>
#include <QAccessibleBridge>
#include <QLabel>
#include <QMetaEnum>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace velira;

namespace {

// What assistive technology is told, as it would read it.
struct Heard
{
    QAccessible::Event type;
    // Compared by address only, to tell the bar's events from those of other objects.
    QObject *object;
    QAccessible::Role role;
    QString name;
};

// Points at a list on the stack of announcedAsNotification, so it must be null again before that
// list goes.
QList<Heard> *heard = nullptr;

// Role and name are copied here and now: the next message changes the bar's words, and the event
// is not kept.
void listen(QAccessibleEvent *event)
{
    if (!heard)
        return;
    // An object may have no accessible interface; it is then recorded with NoRole and an empty
    // name.
    QAccessibleInterface *face = event->accessibleInterface();
    heard->append({ event->type(), event->object(), face ? face->role() : QAccessible::NoRole,
                    face ? face->text(QAccessible::Name) : QString() });
}

class ListeningBridge : public QAccessibleBridge
{
public:
    void setRootObject(QAccessibleInterface *) override { }
    void notifyAccessibilityUpdate(QAccessibleEvent *event) override { listen(event); }
};

} // namespace

// Headless, no screen reader switches accessibility on, and Qt hands its
// events only to the platform's bridges: this test plays one.
class ListeningBridgePlugin : public QAccessibleBridgePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QAccessibleBridgeFactoryInterface_iid FILE "listening_bridge.json")
public:
    QAccessibleBridge *create(const QString &) override { return new ListeningBridge; }
};

// The plugin lives in this executable rather than in a library on disk, so it has to be registered
// as a static one for Qt to find it.
Q_IMPORT_PLUGIN(ListeningBridgePlugin)

class TestMessageBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void standardDurationIsFourSeconds();
    void newMessageReplacesAndHidesAfterDuration();
    void helperFindsWindowBar();
    void helperCreatesBarWhenMissing();
    void announcedAsNotification();
};

void TestMessageBar::standardDurationIsFourSeconds()
{
    QCOMPARE(MessageBar::standardDuration, 4000ms);
}

void TestMessageBar::newMessageReplacesAndHidesAfterDuration()
{
    QWidget window;
    window.resize(420, 600);
    // 80 ms instead of the standard four seconds keeps the wait below short.
    auto *bar = new MessageBar(&window, 80ms);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Watching starts before the first message, so a dismissal caused by replacing it would be
    // counted too.
    QSignalSpy dismissed(bar, &MessageBar::dismissed);

    bar->showMessage(QStringLiteral("Primeira"));
    QVERIFY(bar->isShowing());
    bar->showMessage(QStringLiteral("Sua Biblioteca VELIRA já está atualizada."));

    QCOMPARE(bar->text(), QStringLiteral("Sua Biblioteca VELIRA já está atualizada."));
    QCOMPARE(window.findChildren<MessageBar *>().size(), 1);
    QCOMPARE(dismissed.size(), 0);
    // It sits at the bottom of the window, inside it.
    QVERIFY(bar->geometry().bottom() < window.height());
    // In a window 600 high, the bar's top has to lie below 300.
    QVERIFY(bar->geometry().top() > window.height() / 2);

    // Runs the event loop while it waits, which the bar's timeout needs in order to fire.
    QVERIFY(QTest::qWaitFor([bar] { return !bar->isShowing(); }));
    QCOMPARE(dismissed.size(), 1); // one dismissal for the two messages
    QCOMPARE(bar->text(), QString());
}

void TestMessageBar::helperFindsWindowBar()
{
    QWidget window;
    // A minute is far longer than the test takes, so the text is not cleared before it is
    // compared.
    auto *bar = new MessageBar(&window, 60s);
    // Two levels below the window, so the lookup has to climb past the direct parent.
    auto *deep = new QLabel(new QWidget(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    showMessage(deep, QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA."));

    QCOMPARE(MessageBar::of(deep), bar);
    QCOMPARE(bar->text(), QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA."));
}

void TestMessageBar::helperCreatesBarWhenMissing()
{
    QWidget window;
    auto *child = new QLabel(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    showMessage(child, QStringLiteral("Não foi possível abrir este endereço."));

    MessageBar *bar = MessageBar::of(child);
    QVERIFY(bar);
    // The new bar belongs to the window, not to the label the helper was given.
    QCOMPARE(bar->parentWidget(), &window);
    QCOMPARE(bar->duration(), MessageBar::standardDuration);
    QCOMPARE(bar->text(), QStringLiteral("Não foi possível abrir este endereço."));
}

// A screen reader reads each message out as a notification named by its
// words when it shows, the same words again included; the alert event
// still comes for each.
void TestMessageBar::announcedAsNotification()
{
    QWidget window;
    window.resize(420, 600);
    auto *bar = new MessageBar(&window, 60s);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QList<Heard> events;
    // Set after the window is exposed, so that events from opening it are not collected.
    heard = &events;
    // With a screen reader running, events go to the update handler instead.
    const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(listen);
    // A failed check returns from the function at once, and this still runs. Declared after the
    // list, it runs before the list is destroyed, so the global never points at a dead object.
    const auto restore = qScopeGuard([&] {
        QAccessible::installUpdateHandler(previous);
        heard = nullptr;
    });

    // The last two are equal on purpose: announcing only changed words would give two entries here
    // instead of three.
    const QStringList messages { QStringLiteral("Livro adicionado à sua Biblioteca VELIRA."),
                                 QStringLiteral("Sem conexão com a internet."),
                                 QStringLiteral("Sem conexão com a internet.") };
    // The event loop does not run between these calls or before the events are read, so each
    // announcement has to be made within showMessage itself.
    for (const QString &message : messages)
        bar->showMessage(message);

    QStringList alerts;
    QStringList shown;
    QStringList told;
    const QMetaEnum kinds = QMetaEnum::fromType<QAccessible::Event>();
    for (const Heard &event : std::as_const(events)) {
        if (event.object != bar)
            continue;
        // Serves only the failure text: every event of the bar in order, of whatever type, such as
        // Alert "Sem conexão com a internet."
        told.append(QStringLiteral("%1 \"%2\"").arg(QLatin1String(kinds.valueToKey(event.type)), event.name));
        if (event.type == QAccessible::Alert) {
            QCOMPARE(event.role, QAccessible::Notification);
            alerts.append(event.name);
        }
        if (event.type == QAccessible::ObjectShow) {
            QCOMPARE(event.role, QAccessible::Notification);
            shown.append(event.name);
        }
    }
    // Comparing whole lists checks number, order and wording at once.
    QVERIFY2(alerts == messages,
             qPrintable(QStringLiteral("the bar told: ") + told.join(QStringLiteral("; "))));
    // A show event is wanted for each message, even though they follow one another without a
    // pause.
    QVERIFY2(shown == messages,
             qPrintable(QStringLiteral("the bar told: ") + told.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestMessageBar)
#include "test_message_bar.moc"
