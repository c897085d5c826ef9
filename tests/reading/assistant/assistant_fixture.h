/*
 * Gives the assistant tests a live screen and the means to drive it. The scripted server's address
 * and certificates go into the options of the API object, which goes into a screen opened on the
 * stack, so a typed question travels over HTTPS to a scripted reply. Replies are scripted first,
 * then a question is sent, then a test reads the conversation or the request bodies that arrived.
 */
#pragma once

#include "screens/reading/assistant/assistant_conversation.h"
#include "screens/reading/assistant/assistant_input.h"
#include "screens/reading/assistant/reader_assistant_screen.h"
#include "scripted_server.h"
#include "service/premium_api.h"
#include "ui/page_stack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QTest>
#include <QToolButton>

namespace velira {

inline const QByteArray askPath = "/api/author-assistant.php";
inline const QByteArray flagPath = "/api/contact.php";

// An assistant screen pushed on a real page stack, talking HTTPS to a
// scripted service on 127.0.0.1.
struct AssistantFixture
{
    // Declaration order matters: api is built from http and from the address of the running
    // server, and members are destroyed in reverse, so the stack goes before all three.
    ScriptedServer server { testCertificates().server };
    QNetworkAccessManager http;
    PremiumApi api { http, QStringLiteral("0.7.1"), QStringLiteral("13"), options(server) };
    PageStack stack;
    // Turns null by itself once the page is destroyed, which ask and the closing tests rely on.
    QPointer<ReaderAssistantScreen> screen;

    explicit AssistantFixture(bool purchasesEnabled = true, QSize size = { 1000, 760 })
    {
        stack.resize(size);
        stack.show();
        open(purchasesEnabled);
    }

    static PremiumApiOptions options(const ScriptedServer &server)
    {
        PremiumApiOptions options;
        options.site = server.baseUrl().toString();
        options.trustedCertificates = testCertificates().caCertificates();
        return options;
    }

    void open(bool purchasesEnabled = true)
    {
        // The blanks around the address are deliberate: the request bodies are expected to carry
        // it trimmed.
        openAssistantScreen(stack, api, QStringLiteral(" leitora@velira.test "), purchasesEnabled);
        screen = qobject_cast<ReaderAssistantScreen *>(stack.top());
    }

    AssistantConversation &conversation() const { return screen->conversation(); }

    // The bodies that reached `path`, in arrival order.
    QList<QByteArray> bodies(const QByteArray &path) const
    {
        QList<QByteArray> found;
        for (const ReceivedRequest &request : server.received()) {
            if (request.path == path)
                found.append(request.body);
        }
        return found;
    }
    QList<QJsonObject> asked() const
    {
        QList<QJsonObject> found;
        for (const QByteArray &body : bodies(askPath))
            found.append(QJsonDocument::fromJson(body).object());
        return found;
    }

    // Sends `text` as typed into the field, with the send button, and
    // waits for the answer.
    bool ask(const QString &text)
    {
        screen->input()->setPlainText(text);
        QTest::mouseClick(screen->sendButton(), Qt::LeftButton);
        // False after ten seconds without an answer, or when the screen is gone. A question
        // answered on the spot returns at once.
        return QTest::qWaitFor([this] { return screen && !conversation().busy(); }, 10000);
    }

    static ScriptedReply answer(const QJsonObject &object)
    {
        return ScriptedReply::json(200, QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
};

} // namespace velira
