#pragma once

#include <QList>
#include <QSslCertificate>

class QNetworkRequest;

namespace velira {

// Makes `request` trust `authorities` besides the system's, for this request
// only, so the extra trust never leaks into other requests of the same
// client. Nothing changes when the list is empty.
void trustAlso(QNetworkRequest &request, const QList<QSslCertificate> &authorities);

} // namespace velira
