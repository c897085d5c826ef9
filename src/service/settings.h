#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace velira {

// Settings built into the application (CMake cache variables; the defaults
// are the production values). Nothing at run time changes them.
QString serviceSite();      // scheme and host, always https, no trailing slash
QString wwwServiceSite(const QString &site); // same scheme, "www." before the host
QString wwwServiceSite();
QString houseAuthorName();
QString visitorEmail();
QString builtAppVersion();
QString builtBuildNumber();
// Extra certificate authorities this build trusts for the service site
// (empty for production; the demo build trusts the stand-in's CA).
QList<QSslCertificate> builtTrustedCertificates();

} // namespace velira
