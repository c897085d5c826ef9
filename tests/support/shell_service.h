#pragma once

#include "scripted_server.h"
#include "service/premium_api.h"
#include "shell/shell_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTest>

#include <algorithm>

namespace velira {

// What the scripted service answers to every action of the main endpoint.
// The server routes by path alone, so one answer serves the catalog, the
// library and the orders: each call reads only its own keys.
struct ServiceAnswer
{
    QStringList books = {};
    QJsonObject config = {};
    // Orders as a list; a text instead makes the orders call fail.
    QJsonValue orders = QJsonArray {};
    // Books as a text instead of a list make the catalog and library fail.
    bool booksBroken = false;
    int status = 200;
    int delayMs = 0;

    QByteArray body() const
    {
        QJsonArray list;
        for (const QString &id : books)
            list.append(QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("title"), id } });
        QJsonObject root { { QStringLiteral("config"), config }, { QStringLiteral("orders"), orders } };
        root.insert(QStringLiteral("books"),
                    booksBroken ? QJsonValue(QStringLiteral("x")) : QJsonValue(list));
        return QJsonDocument(root).toJson(QJsonDocument::Compact);
    }
};

// The real client against a real HTTPS server on 127.0.0.1.
class ShellService
{
public:
    ShellService()
        : server(testCertificates().server)
        , api(http, QStringLiteral("0.7.1"), QStringLiteral("13"), options())
    {
    }

    void answer(const ServiceAnswer &answer)
    {
        server.script("GET", "/api/premium-mobile.php",
                      ScriptedReply::json(answer.status, answer.body()).withDelay(answer.delayMs));
    }

    // Answers only the requests of one `action` ("library", "catalog",
    // "orders"), whatever answer() says for the others.
    void answerAction(const QString &action, const ServiceAnswer &answer)
    {
        server.script("GET", "/api/premium-mobile.php?action=" + action.toUtf8(),
                      ScriptedReply::json(answer.status, answer.body()).withDelay(answer.delayMs));
    }

    // The `action` of every request received so far, sorted.
    QStringList actions() const
    {
        QStringList out;
        for (const ReceivedRequest &request : server.received())
            out << request.urlQuery().queryItemValue(QStringLiteral("action"));
        std::sort(out.begin(), out.end());
        return out;
    }

    ScriptedServer server;
    QNetworkAccessManager http;
    PremiumApi api;

private:
    PremiumApiOptions options() const
    {
        PremiumApiOptions options;
        options.site = server.baseUrl().toString();
        options.trustedCertificates = testCertificates().caCertificates();
        return options;
    }
};

inline bool settled(const ShellState &state, int timeoutMs = 10000)
{
    return QTest::qWaitFor(
        [&] {
            return !state.library().isLoading() && !state.catalog().isLoading()
                && !state.orders().isLoading();
        },
        timeoutMs);
}

inline QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace velira

Q_DECLARE_METATYPE(velira::ServiceAnswer)
