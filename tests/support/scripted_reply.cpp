/*
 * Builds the answers a test scripts. The static helpers make a finished reply, and the setting
 * methods each return a changed copy, so calls chain and a reply kept by the test can be reused
 * with other settings. Nothing is checked or sent here: the fields only take effect when the
 * server answers.
 */
#include "scripted_reply.h"

namespace velira {

namespace {

// Shared by json() and text(); the bytes in `body` must already be in the encoding the type names.
ScriptedReply typed(int status, QByteArray contentType, QByteArray body)
{
    ScriptedReply reply;
    reply.status = status;
    reply.headers.append({ QByteArray("Content-Type"), std::move(contentType) });
    reply.body = std::move(body);
    return reply;
}

} // namespace

ScriptedReply ScriptedReply::json(int status, QByteArray body)
{
    return typed(status, "application/json", std::move(body));
}

ScriptedReply ScriptedReply::text(int status, QByteArray body)
{
    return typed(status, "text/plain; charset=utf-8", std::move(body));
}

ScriptedReply ScriptedReply::redirect(int status, const QUrl &location)
{
    ScriptedReply reply;
    reply.status = status;
    // Percent-encoded to plain ASCII, since the URL goes into a header.
    reply.headers.append({ QByteArray("Location"), location.toEncoded() });
    return reply;
}

ScriptedReply ScriptedReply::neverAnswer()
{
    ScriptedReply reply;
    reply.never = true;
    return reply;
}

ScriptedReply ScriptedReply::withHeader(QByteArray name, QByteArray value) const
{
    ScriptedReply copy = *this;
    // Appended, not replaced: a name already there stays, and headerValue() finds the earlier one.
    copy.headers.append({ std::move(name), std::move(value) });
    return copy;
}

ScriptedReply ScriptedReply::withDelay(int ms) const
{
    ScriptedReply copy = *this;
    copy.delayMs = ms;
    return copy;
}

ScriptedReply ScriptedReply::heldBy(std::shared_ptr<const ReplyHold> until) const
{
    ScriptedReply copy = *this;
    // The copies share one hold, so a single release() lets all of them go.
    copy.hold = std::move(until);
    return copy;
}

ScriptedReply ScriptedReply::cutShortAt(qint64 announced) const
{
    ScriptedReply copy = *this;
    copy.announcedLength = announced;
    return copy;
}

ScriptedReply ScriptedReply::stalledAfter(qint64 sent) const
{
    ScriptedReply copy = *this;
    copy.stallAfter = sent;
    return copy;
}

ScriptedReply ScriptedReply::inPieces(int count, int gapMs) const
{
    ScriptedReply copy = *this;
    copy.pieces = count;
    copy.pieceGapMs = gapMs;
    return copy;
}

ScriptedReply ScriptedReply::repeatedTo(qint64 length, bool announced) const
{
    ScriptedReply copy = *this;
    copy.repeatedLength = length;
    copy.announceRepeated = announced;
    return copy;
}

QByteArray ScriptedReply::headerValue(QByteArrayView name) const
{
    for (const auto &[key, value] : headers) {
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

} // namespace velira
