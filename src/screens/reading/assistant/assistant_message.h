#pragma once

#include <QList>
#include <QString>

namespace velira {

// One bubble of the assistant conversation.
struct AssistantMessage
{
    QString text;
    bool fromUser = false;
    // For an answer or a failure note: the reader's message it answers.
    QString question;

    // Only the assistant side's answers and failure notes can be flagged.
    bool canFlag() const { return !fromUser && !question.isEmpty(); }

    friend bool operator==(const AssistantMessage &, const AssistantMessage &) = default;
};

using AssistantMessages = QList<AssistantMessage>;

} // namespace velira
