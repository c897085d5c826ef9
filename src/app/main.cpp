// Wiring only: the toolkit, the version, the one HTTP client and service
// client, the picture loader and the root window.
#include "app_version.h"
#include "premium_shell_factory.h"
#include "service/premium_api.h"
#include "service/settings.h"
#include "ui/allocator_policy.h"
#include "ui/image_loader.h"
#include "ui/image_loader_lookup.h"
#include "ui/scroll_area_accessible.h"
#include "velira_premium_app.h"
#include "window_placement.h"

#include <QApplication>
#include <QNetworkAccessManager>

int main(int argc, char *argv[])
{
    velira::returnLargeBlocksToSystem();
    // The application takes no command line: Qt sees only the program name.
    int qtArgc = argc > 0 ? 1 : 0;
    char *qtArgv[] = { argc > 0 ? argv[0] : nullptr, nullptr };
    QApplication app(qtArgc, qtArgv);
    QApplication::setApplicationName(QStringLiteral("VELIRA Leitor"));
    QApplication::setOrganizationName(QStringLiteral("VELIRA"));
    // Desktops match the window to its launcher (name and icon) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("velira-leitor"));
    // Before any window: screen readers may walk the tree from the start.
    velira::installScrollAreaAccessible();

    const velira::AppVersion version = velira::currentAppVersion();
    QApplication::setApplicationVersion(version.version);

    // Both live until the process ends; neither is ever closed.
    QNetworkAccessManager http;
    velira::PremiumApi api(http, version.version, version.buildNumber);

    // Public pictures take a path of their own: never the session's headers,
    // but the same trusted authorities.
    velira::ImageLoader pictures(velira::ImageLoaderOptions::standard(velira::builtTrustedCertificates()));

    velira::VeliraPremiumApp root(api, velira::VeliraPremiumApp::standardRestoreTimeout,
                                  velira::makePremiumShell);
    velira::attachImageLoader(&root, &pictures);
    velira::openMainWindow(root);
    return app.exec();
}
