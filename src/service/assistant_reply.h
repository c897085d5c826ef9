#pragma once

#include "json_shape.h"

#include <QString>
#include <QStringList>

namespace velira {

// One answer of the reading assistant.
struct AssistantReply
{
    QString reply;
    QString sessionId;
    QStringList suggestions;
    QString disclosure = defaultDisclosure();

    static QString defaultDisclosure();
    // Throws DecodingError when "suggestions" is present but not an array.
    static AssistantReply fromJson(const Json &object);
    // What fromJson reads of an answer.
    static const JsonShape &shape();
};

} // namespace velira
