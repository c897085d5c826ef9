// The application's start-up as main wires it, pointed at a local service,
// reporting the first paint of the start-up screen and of what follows it.
// Arguments: spawn time (ns), service site, "keychain" or "memory".
//
// The local service is plain HTTP: a production build trusts no extra
// certificate authority, so nothing TLS happens before the first paint,
// and parsing a test CA here would add a cost the application never has.
#include "startup_clock.h"

#include "app/app_version.h"
#include "app/premium_shell_factory.h"
#include "app/velira_premium_app.h"
#include "service/premium_api.h"

#include <QApplication>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QTimer>

using namespace velira;

namespace {

// A visitor's store: nothing stored, every answer at once.
class EmptyStore final : public PremiumSessionStore
{
protected:
    QCoro::Task<std::optional<QString>> readNow(QString) override { co_return std::nullopt; }
    QCoro::Task<> writeNow(QString, QString) override { co_return; }
    QCoro::Task<> deleteAllNow() override { co_return; }
};

// Reports the first paint of one widget.
class PaintWatch final : public QObject
{
public:
    PaintWatch(const char *what, qint64 spawnedAt, bool quitAfter, QObject *parent)
        : QObject(parent)
        , m_what(what)
        , m_spawnedAt(spawnedAt)
        , m_quitAfter(quitAfter)
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            startup::report(m_what, m_spawnedAt);
            if (m_quitAfter)
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const char *m_what;
    qint64 m_spawnedAt;
    bool m_quitAfter;
    bool m_seen = false;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    const qint64 spawnedAt = QByteArray(argv[1]).toLongLong();
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    startup::report("qapplication", spawnedAt);
    QApplication::setApplicationName(QStringLiteral("VELIRA Leitor"));
    QApplication::setOrganizationName(QStringLiteral("VELIRA"));
    const AppVersion version = currentAppVersion();
    QApplication::setApplicationVersion(version.version);

    PremiumApiOptions options = PremiumApiOptions::built();
    options.site = QString::fromLocal8Bit(argv[2]);
    const bool keychain = qstrcmp(argv[3], "keychain") == 0;
    std::shared_ptr<PremiumSessionStore> store;
    if (keychain)
        store = std::make_shared<SecurePremiumSessionStore>(QStringLiteral("VELIRA Leitor start-up bench"));
    else
        store = std::make_shared<EmptyStore>();

    QNetworkAccessManager http;
    PremiumApi api(http, version.version, version.buildNumber, options);
    auto *watchers = new QObject(&app);
    const ShellFactory shell = [&](const ShellInputs &inputs) {
        ShellHandle handle = makePremiumShell(inputs);
        handle.widget->installEventFilter(new PaintWatch("shell", spawnedAt, true, watchers));
        return handle;
    };
    VeliraPremiumApp root(api, VeliraPremiumApp::standardRestoreTimeout, shell, store);
    root.splash()->installEventFilter(new PaintWatch("splash", spawnedAt, false, watchers));
    startup::report("root", spawnedAt);
    root.resize(root.sizeHint());
    root.show();
    return app.exec();
}
