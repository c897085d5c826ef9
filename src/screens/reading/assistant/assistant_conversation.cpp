/*
 * Runs the exchange with the assistant service as coroutines and keeps the state a screen reads. A
 * question that passes the length and busy checks becomes a bubble, then gets either a fixed
 * notice or the service's reply, whose session identifier goes out with the next question. Replies
 * and failures both end as bubbles, while the outcome of a flag travels through a signal. The
 * object may be gone after a suspension, so a QPointer is tested before members are touched again.
 */
#include "assistant_conversation.h"

#include "service/premium_api.h"
#include "service/service_errors.h"

#include <QPointer>

namespace velira {

AssistantConversation::AssistantConversation(PremiumApi &api, QString email, bool purchasesEnabled,
                                             QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_email(std::move(email))
    , m_purchasesEnabled(purchasesEnabled)
    , m_messages { { greeting(), false, {} } }
    , m_suggestions(openingSuggestions())
    , m_disclosure(AssistantReply::defaultDisclosure())
{
}

QString AssistantConversation::greeting()
{
    return QStringLiteral("Olá! Sou o Assistente VELIRA. Posso indicar uma leitura, explicar uma obra, "
                          "comparar livros ou ajudar com o acesso.");
}

QStringList AssistantConversation::openingSuggestions()
{
    return { QStringLiteral("Qual livro combina comigo?"), QStringLiteral("Quero melhorar minhas finanças"),
             QStringLiteral("Como funciona minha biblioteca?") };
}

QString AssistantConversation::purchasesNotice()
{
    return QStringLiteral("As compras estão temporariamente desabilitadas no VELIRA Leitor. Sua Biblioteca "
                          "e as obras já adquiridas continuam disponíveis.");
}

QString AssistantConversation::supportSentence()
{
    return QStringLiteral("Você também pode usar o suporte VELIRA pelo perfil.");
}

bool AssistantConversation::mentionsPurchases(const QString &trimmed)
{
    // Unanchored, so a word matches inside a longer one: "compras" is caught by "compra". The
    // dollar is escaped because a bare one would mean the end of the text.
    static const QRegularExpression pattern(
        QStringLiteral("comprar|compra|preço|preco|pagamento|r\\$|amazon"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(trimmed).hasMatch();
}

void AssistantConversation::append(AssistantMessage message)
{
    m_messages.append(std::move(message));
    // The greeting is placed by the constructor without this signal, so the first bubble announced
    // has index 1.
    Q_EMIT messageAppended(int(m_messages.size() - 1));
}

QCoro::Task<> AssistantConversation::send(QString text)
{
    const QString question = text.trimmed();
    if (question.size() < minimumLength || m_busy)
        co_return;

    Q_EMIT inputTaken();
    m_busy = true;
    append({ question, true, {} });
    Q_EMIT changed();

    // Answered here without calling the service. The notice carries no question, so canFlag() is
    // false for it.
    if (!m_purchasesEnabled && mentionsPurchases(question)) {
        append({ purchasesNotice(), false, {} });
        m_busy = false;
        Q_EMIT changed();
        co_return;
    }

    // The conversation dies with its screen; a late answer must find it gone.
    const QPointer<AssistantConversation> self(this);
    PremiumApi &api = m_api;
    try {
        const AssistantReply answer = co_await api.askAssistant(m_email, question, m_sessionId);
        if (!self)
            co_return;
        m_sessionId = answer.sessionId;
        m_disclosure = answer.disclosure;
        // An empty list keeps the suggestions already shown.
        if (!answer.suggestions.isEmpty())
            m_suggestions = answer.suggestions.mid(0, maximumSuggestions);
        append({ answer.reply, false, question });
    } catch (...) {
        if (!self)
            co_return;
        // Keeping the question makes the failure note flaggable; the session identifier stays as
        // it was, so the next question continues the same conversation.
        append({ errorText(std::current_exception()) + u'\n' + supportSentence(), false, question });
    }
    Q_EMIT changed();

    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<> AssistantConversation::report(AssistantMessage message)
{
    const QPointer<AssistantConversation> self(this);
    try {
        co_await m_api.reportAssistantReply(m_email, message.question, message.text);
        if (self)
            Q_EMIT notice(QStringLiteral("Resposta sinalizada para revisão da VELIRA."));
    } catch (...) {
        if (self)
            Q_EMIT notice(errorText(std::current_exception()));
    }
}

} // namespace velira
