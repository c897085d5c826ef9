/*
 * Turns one JSON answer of the reading assistant into its record, and describes in a matching
 * shape which entries that decoding reads. Both take their key names from one table, so a field
 * added to fromJson() belongs in shape() as well. A suggestion list of the wrong kind ends the
 * decoding, while single entries that are null or empty are just left out.
 */
#include "assistant_reply.h"

#include "service_errors.h"

namespace velira {

namespace {

constexpr JsonKeys keys("reply", "session_id", "disclosure", "suggestions");

} // namespace

QString AssistantReply::defaultDisclosure()
{
    return QStringLiteral("Resposta automática do Assistente Virtual VELIRA.");
}

const JsonShape &AssistantReply::shape()
{
    // Every suggestion is read, whatever its kind.
    static const JsonShape suggestions = JsonShape::list(JsonShape::whole());
    // The list shape goes in by address, so it is static like the shape that refers to it.
    static const JsonShape read = JsonShape::object({
        {keys["reply"], &JsonShape::whole()},
        {keys["session_id"], &JsonShape::whole()},
        {keys["disclosure"], &JsonShape::whole()},
        {keys["suggestions"], &suggestions},
    });
    return read;
}

AssistantReply AssistantReply::fromJson(const Json &object)
{
    AssistantReply answer;
    answer.reply = jsonTextField(object, keys["reply"]);
    answer.sessionId = jsonTextField(object, keys["session_id"]);
    answer.disclosure = jsonTextField(object, keys["disclosure"], defaultDisclosure());
    if (const Json *suggestions = jsonValue(object, keys["suggestions"])) {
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
