#pragma once

#include "assistant_message.h"

#include <QObject>
#include <QRegularExpression>
#include <QStringList>

#include <QCoroTask>

namespace velira {

class PremiumApi;

// The assistant screen's conversation and its two actions, without widgets:
// the bubbles, the suggestions, the service's conversation identifier, the
// disclosure and whether a question is being answered. Every change ends in
// one `changed()`, so a screen redraws once per update.
class AssistantConversation : public QObject
{
    Q_OBJECT

public:
    // `api` must outlive the conversation.
    AssistantConversation(PremiumApi &api, QString email, bool purchasesEnabled, QObject *parent = nullptr);

    static QString greeting();
    static QStringList openingSuggestions();
    static QString purchasesNotice();
    static QString supportSentence();
    static constexpr int maximumSuggestions = 3;
    static constexpr int minimumLength = 2; // UTF-16 code units, after trimming

    // True when `trimmed` names buying something ("Amazon", "PREÇO", "R$ 20").
    static bool mentionsPurchases(const QString &trimmed);

    const QString &email() const { return m_email; }
    bool purchasesEnabled() const { return m_purchasesEnabled; }
    const AssistantMessages &messages() const { return m_messages; }
    const QStringList &suggestions() const { return m_suggestions; }
    const QString &sessionId() const { return m_sessionId; }
    const QString &disclosure() const { return m_disclosure; }
    bool busy() const { return m_busy; }

    // Asks the assistant `text` (trimmed here). A text shorter than two code
    // units, or any text while busy, is refused and nothing changes;
    // otherwise `inputTaken()` comes first, then the reader's bubble.
    QCoro::Task<> send(QString text);

    // Flags `message` for review; each call sends one more flag, busy or not.
    QCoro::Task<> report(AssistantMessage message);

Q_SIGNALS:
    // The state above changed, in one update.
    void changed();
    // A new bubble stands at `index` (emitted before `changed()`).
    void messageAppended(int index);
    // The text was accepted: the input field is to be emptied.
    void inputTaken();
    // A flag's outcome, for the message bar.
    void notice(const QString &text);

private:
    void append(AssistantMessage message);

    PremiumApi &m_api;
    QString m_email;
    bool m_purchasesEnabled;
    AssistantMessages m_messages;
    QStringList m_suggestions;
    QString m_sessionId;
    QString m_disclosure;
    bool m_busy = false;
};

} // namespace velira
