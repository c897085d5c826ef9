#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

#include <functional>

class QNetworkReply;
class QNetworkRequest;

namespace velira {

// Makes `request` trust `authorities` besides the system's, for this request
// only, so the extra trust never leaks into other requests of the same
// client. Nothing changes when the list is empty.
void trustAlso(QNetworkRequest &request, const QList<QSslCertificate> &authorities);

// Whether `certificate` is made out to `host`: by its alternative names
// (DNS names and IP addresses) when it has any, by its common name only
// when it has none (RFC 6125). Qt also takes the common name beside
// alternative names that say otherwise.
bool certificateNamesHost(const QSslCertificate &certificate, const QString &host);

// Aborts `reply` as soon as its handshake ends with a certificate that is
// not made out to the request's host, before any of the request is sent;
// `refused` is called first.
void refuseOtherHosts(QNetworkReply &reply, std::function<void()> refused);

} // namespace velira
