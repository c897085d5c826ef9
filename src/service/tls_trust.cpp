#include "tls_trust.h"

#include <QHostAddress>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>

namespace velira {

namespace {

QString comparable(const QString &name)
{
    return QString::fromLatin1(QUrl::toAce(name)).toLower();
}

// A name of the certificate against a DNS host: equal, or a wildcard that
// stands for the whole leftmost label of a name of at least three labels.
bool nameMatches(const QString &pattern, const QString &host)
{
    // The ACE form of a name with its wildcard label set aside.
    const bool wildcard = pattern.startsWith(QLatin1String("*."));
    const QString name = wildcard ? QStringLiteral("*.") + comparable(pattern.mid(2)) : comparable(pattern);
    if (name.isEmpty() || host.isEmpty())
        return false;
    if (name == host)
        return true;
    if (!wildcard)
        return false;
    const QString suffix = name.mid(1); // ".example.org"
    if (suffix.count(u'.') < 2 || suffix.contains(u'*'))
        return false;
    const qsizetype dot = host.indexOf(u'.');
    return dot > 0 && host.mid(dot) == suffix;
}

} // namespace

void trustAlso(QNetworkRequest &request, const QList<QSslCertificate> &authorities)
{
    if (authorities.isEmpty())
        return;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(authorities);
    request.setSslConfiguration(ssl);
}

bool certificateNamesHost(const QSslCertificate &certificate, const QString &host)
{
    if (certificate.isNull())
        return false;
    const auto alternatives = certificate.subjectAlternativeNames();
    const QList<QString> dnsNames = alternatives.values(QSsl::DnsEntry);
    const QList<QString> addresses = alternatives.values(QSsl::IpAddressEntry);
    const QHostAddress hostAddress(host);
    const bool hostIsAddress = !hostAddress.isNull();
    const QString dnsHost = hostIsAddress ? QString() : comparable(host);

    if (dnsNames.isEmpty() && addresses.isEmpty()) {
        for (const QString &commonName : certificate.subjectInfo(QSslCertificate::CommonName)) {
            if (hostIsAddress ? QHostAddress(commonName).isEqual(hostAddress)
                              : nameMatches(commonName, dnsHost))
                return true;
        }
        return false;
    }
    if (hostIsAddress) {
        for (const QString &address : addresses) {
            if (QHostAddress(address).isEqual(hostAddress))
                return true;
        }
        return false;
    }
    for (const QString &name : dnsNames) {
        if (nameMatches(name, dnsHost))
            return true;
    }
    return false;
}

void refuseOtherHosts(QNetworkReply &reply, std::function<void()> refused)
{
    // Qt waits for this signal's handlers before it sends the request.
    QObject::connect(&reply, &QNetworkReply::encrypted, &reply, [&reply, refused = std::move(refused)] {
        if (certificateNamesHost(reply.sslConfiguration().peerCertificate(), reply.request().url().host()))
            return;
        if (refused)
            refused();
        reply.abort();
    });
}

} // namespace velira
