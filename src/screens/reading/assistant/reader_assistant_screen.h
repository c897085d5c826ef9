#pragma once

#include "assistant_message.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QToolButton;

namespace velira {

class AssistantConversation;
class AssistantInput;
class AssistantMessageList;
class PageStack;
class PremiumApi;

// The chat with the publisher's reading assistant, pushed over the shell.
// It draws its AssistantConversation and forwards what the reader asks.
//
// Object names for tests: assistantMessages (the list; its bubbles are
// readerBubble / assistantBubble with bubbleText and flagButton),
// assistantSuggestions (the chip row; chips are suggestionChip),
// assistantInput, sendButton, disclosureLabel.
class ReaderAssistantScreen : public QWidget
{
    Q_OBJECT

public:
    // `api` must outlive the screen.
    ReaderAssistantScreen(PremiumApi &api, QString email, bool purchasesEnabled, QWidget *parent = nullptr);
    ~ReaderAssistantScreen() override;

    AssistantConversation &conversation() const;
    AssistantMessageList *messageList() const { return m_list; }
    AssistantInput *input() const { return m_input; }
    QToolButton *sendButton() const { return m_send; }
    QList<QWidget *> suggestionChips() const;

    // Asks `text`, or what the field holds when none is given.
    void send(std::optional<QString> text = std::nullopt);
    void report(const AssistantMessage &message);
    void scrollToEnd();

    // The screen has been closed: it counts as closed from now on, though
    // the widget goes only on a later pass of the event loop. Its
    // conversation goes at once, so a late answer or flag finds nothing.
    void closed();

private:
    QWidget *buildHeader();
    QWidget *buildInputArea();
    void render();
    void showSuggestions();
    void showMessage(int index);

    // A child; gone as soon as the screen is closed.
    QPointer<AssistantConversation> m_conversation;
    AssistantMessageList *m_list = nullptr;
    QScrollArea *m_suggestionRow = nullptr;
    QHBoxLayout *m_chips = nullptr;
    QStringList m_shownSuggestions;
    AssistantInput *m_input = nullptr;
    QToolButton *m_send = nullptr;
    QLabel *m_disclosure = nullptr;
};

// Pushes a new assistant screen, titled "Assistente VELIRA", onto `pages`.
void openAssistantScreen(PageStack &pages, PremiumApi &api, QString email, bool purchasesEnabled);

} // namespace velira
