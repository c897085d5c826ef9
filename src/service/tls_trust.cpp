#include "tls_trust.h"

#include <QNetworkRequest>
#include <QSslConfiguration>

namespace velira {

void trustAlso(QNetworkRequest &request, const QList<QSslCertificate> &authorities)
{
    if (authorities.isEmpty())
        return;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.addCaCertificates(authorities);
    request.setSslConfiguration(ssl);
}

} // namespace velira
