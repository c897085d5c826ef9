#include "assistant_reply.h"

#include "service_errors.h"

namespace velira {

QString AssistantReply::defaultDisclosure()
{
    return QStringLiteral("Resposta automática do Assistente Virtual VELIRA.");
}

AssistantReply AssistantReply::fromJson(const Json &object)
{
    AssistantReply answer;
    answer.reply = jsonTextField(object, "reply");
    answer.sessionId = jsonTextField(object, "session_id");
    answer.disclosure = jsonTextField(object, "disclosure", defaultDisclosure());
    if (const Json *suggestions = jsonValue(object, "suggestions")) {
        if (!suggestions->is_array())
            throw DecodingError(QStringLiteral("A resposta do Assistente VELIRA veio em um formato "
                                               "inesperado. Tente novamente em alguns minutos."));
        for (const Json &element : *suggestions) {
            // A null entry is a gap in the list, not the word "null".
            if (element.is_null())
                continue;
            QString text = jsonText(element);
            if (!text.isEmpty())
                answer.suggestions.append(std::move(text));
        }
    }
    return answer;
}

} // namespace velira
