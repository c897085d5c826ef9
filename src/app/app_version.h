#pragma once

#include <QString>

namespace velira {

struct AppVersion
{
    QString version;
    QString buildNumber;
};

// The version and build number as the platform reports them, or "0.7.1"
// and "13" together when it cannot tell either.
AppVersion resolveAppVersion(const QString &reportedVersion, const QString &reportedBuildNumber);

// What this process can tell: the application version Qt reports (on
// Windows read from the executable's version resource), else the one built
// in, and the build number built in.
AppVersion currentAppVersion();

} // namespace velira
