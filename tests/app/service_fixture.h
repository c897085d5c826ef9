/*
 * Runs a real PremiumApi against a local server, so tests can check both its results and the
 * requests it sent. options() points the client at the server's base URL with the test CA
 * certificates, and requestsFor() filters the received requests by their `action` query item.
 */
#pragma once

#include "scripted_server.h"
#include "service/premium_api.h"

#include <QNetworkAccessManager>

#include <chrono>

namespace velira {

// The client talking HTTPS to a scripted server on 127.0.0.1.
struct ServiceFixture
{
    static constexpr QByteArrayView endpoint = "/api/premium-mobile.php";

    ScriptedServer server { testCertificates().server };
    QNetworkAccessManager http;
    // Declared after server and http because its initialiser uses both, and members are built in
    // declaration order.
    PremiumApi api { http, QStringLiteral("0.7.1"), QStringLiteral("13"), options(server) };

    static PremiumApiOptions options(const ScriptedServer &server)
    {
        PremiumApiOptions options;
        options.site = server.baseUrl().toString();
        options.trustedCertificates = testCertificates().caCertificates();
        return options;
    }

    // Requests that carried `action`, in arrival order.
    QList<ReceivedRequest> requestsFor(const QString &action) const
    {
        QList<ReceivedRequest> found;
        for (const ReceivedRequest &request : server.received()) {
            if (request.urlQuery().queryItemValue(QStringLiteral("action")) == action)
                found.append(request);
        }
        return found;
    }
};

} // namespace velira
