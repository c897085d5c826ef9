/*
 * Hands out the constants compiled into the build as Qt values, decoded or parsed afresh on each
 * call.
 */
#include "settings.h"

#include "service/build_settings.h"

#include <QUrl>

namespace velira {

QString serviceSite()
{
    return QString::fromUtf8(build::serviceSite);
}

QString wwwServiceSite(const QString &site)
{
    const qsizetype hostStart = site.indexOf(QStringLiteral("://"));
    if (hostStart < 0)
        return site;
    return site.left(hostStart + 3) + QStringLiteral("www.") + site.mid(hostStart + 3);
}

QString wwwServiceSite()
{
    return wwwServiceSite(serviceSite());
}

QString houseAuthorName()
{
    return QString::fromUtf8(build::houseAuthorName);
}

QString visitorEmail()
{
    return QString::fromUtf8(build::visitorEmail);
}

QString builtAppVersion()
{
    return QString::fromUtf8(build::appVersion);
}

QString builtBuildNumber()
{
    return QString::fromUtf8(build::buildNumber);
}

QList<QSslCertificate> builtTrustedCertificates()
{
    const QByteArray pem(build::trustedCaPem);
    // Blank text gives an empty list, which trustAlso() takes as nothing to add.
    if (pem.trimmed().isEmpty())
        return {};
    return QSslCertificate::fromData(pem, QSsl::Pem);
}

} // namespace velira
