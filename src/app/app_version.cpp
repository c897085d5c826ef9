/*
 * Picks the version and build number this process goes by, trimming both and replacing them
 * together when either is blank.
 */
#include "app_version.h"

#include "service/settings.h"

#include <QCoreApplication>

namespace velira {

AppVersion resolveAppVersion(const QString &reportedVersion, const QString &reportedBuildNumber)
{
    const QString version = reportedVersion.trimmed();
    const QString buildNumber = reportedBuildNumber.trimmed();
    // Replaced as a pair: "2.0" with a blank build number gives "0.7.1" and "13", not a mix.
    if (version.isEmpty() || buildNumber.isEmpty())
        return { QStringLiteral("0.7.1"), QStringLiteral("13") };
    return { version, buildNumber };
}

AppVersion currentAppVersion()
{
    QString version = QCoreApplication::applicationVersion();
    if (version.isEmpty())
        version = builtAppVersion();
    return resolveAppVersion(version, builtBuildNumber());
}

} // namespace velira
