// The application's start-up as main wires it, pointed at a local service,
// reporting when the first frame of the start-up screen, and of what follows
// it, is complete.
// Arguments: spawn time (ns), service site, "keychain" or "memory".
//
// The local service is plain HTTP: a production build trusts no extra
// certificate authority, so nothing TLS happens before the first paint,
// and parsing a test CA here would add a cost the application never has.
#include "startup_frame_clock.h"

#include "app/app_version.h"
#include "app/premium_shell_factory.h"
#include "app/velira_premium_app.h"
#include "service/premium_api.h"

#include <QNetworkAccessManager>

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

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4)
        return 2;
    const qint64 spawnedAt = QByteArray(argv[1]).toLongLong();
    int qtArgc = 1;
    startup::FrameClock app(qtArgc, argv, spawnedAt);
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
    const ShellFactory shell = [&](const ShellInputs &inputs) {
        ShellHandle handle = makePremiumShell(inputs);
        app.watch(handle.widget, "shell", true);
        return handle;
    };
    VeliraPremiumApp root(api, VeliraPremiumApp::standardRestoreTimeout, shell, store);
    app.watch(root.splash(), "splash", false);
    startup::report("root", spawnedAt);
    root.resize(root.sizeHint());
    root.show();
    return app.exec();
}
