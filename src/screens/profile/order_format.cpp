/*
 * Turns the raw status and date texts of an order into what the reader sees. Statuses go through
 * one table that gives both the words and the colour, so the two cannot disagree. Dates are
 * matched against two patterns, checked against the calendar and, when they carry a zone, moved to
 * UTC before the day is taken. Input that is not understood is handed back or given a default
 * instead of raising an error.
 */
#include "order_format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <array>

namespace velira {

namespace {

constexpr QRgb green = 0xFF4CAF78;
constexpr QRgb gold = 0xFFE5B95F;
constexpr QRgb red = 0xFFE57373;

struct StatusWords
{
    const char16_t *key;
    const char16_t *words;
    QRgb tone;
};

// Keys must be lower case and without outer spaces, because known() normalises the status that way
// before comparing. Several keys may share the same words, as both spellings of cancelled do.
constexpr std::array<StatusWords, 10> statuses{{
    {u"approved", u"Aprovado", green},
    {u"paid", u"Aprovado", green},
    {u"pending", u"Pendente", gold},
    {u"pending_pix", u"PIX pendente", gold},
    {u"proof_received", u"Comprovante recebido", gold},
    {u"awaiting_proof", u"Aguardando comprovante", gold},
    {u"cancelled", u"Cancelado", red},
    {u"canceled", u"Cancelado", red},
    {u"refunded", u"Reembolsado", red},
    {u"rejected", u"Recusado", red},
}};

// Finds the table entry for a status regardless of case and outer spaces: " Paid " matches "paid".
// The pointer leads into the static table, so it stays valid; nullptr means unknown or empty.
const StatusWords *known(const QString &status)
{
    const QString key = status.trimmed().toLower();
    for (const StatusWords &entry : statuses) {
        if (key == QStringView(entry.key))
            return &entry;
    }
    return nullptr;
}

// Groups: 1 year, 2 month, 3 day, 4 hour, 5 minute, 6 second, 7 fraction,
// 8 zone ("Z" or sign), 9 zone hours, 10 zone minutes. The extended and the
// compact form each keep to their own separators.
const QRegularExpression &extendedForm()
{
    // The zone sits inside the optional time group, so "2024-05-31T10Z" matches but "2024-05-31Z"
    // does not. Being static, the pattern is built once, on first use.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2}))"
        R"((?:[T ](\d{2})(?::(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?)"
        R"((?:(Z)|([+-]\d{2})(?::?(\d{2}))?)?)?$)"));
    return pattern;
}

const QRegularExpression &compactForm()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})(\d{2})(\d{2}))"
        R"((?:[T ](\d{2})(?:(\d{2})(?:(\d{2})(?:[.,](\d+))?)?)?)"
        R"((?:(Z)|([+-]\d{2})(\d{2})?)?)?$)"));
    return pattern;
}

int number(const QRegularExpressionMatch &match, int group)
{
    // A part that was left out counts as 0, so "2024-05-31T10" reads as 10:00:00.
    return match.hasCaptured(group) ? match.captured(group).toInt() : 0;
}

} // namespace

QString readerDate(const QString &text)
{
    QRegularExpressionMatch match = extendedForm().match(text);
    if (!match.hasMatch())
        match = compactForm().match(text);
    if (!match.hasMatch())
        return text;

    const QDate date(number(match, 1), number(match, 2), number(match, 3));
    const QTime time(number(match, 4), number(match, 5), number(match, 6));
    // The patterns only count digits; this is what turns away 2024-02-30 or an hour of 25.
    if (!date.isValid() || !time.isValid())
        return text;

    QDate shown = date;
    const bool utc = match.hasCaptured(8);
    const bool offset = match.hasCaptured(9);
    // Example: "2024-05-31T22:30-03:00" has an offset of -10800 seconds; subtracting it adds three
    // hours, giving 01:30 on 1 June, shown as "01/06/2024".
    if (utc || offset) {
        int offsetSeconds = 0;
        if (offset) {
            const int hours = match.captured(9).mid(1).toInt();
            const int minutes = number(match, 10);
            if (hours > 23 || minutes > 59)
                return text;
            offsetSeconds = (hours * 60 + minutes) * 60;
            // The sign is read from the text, not from the number of hours, because "-00:30" has
            // zero hours and would otherwise lose its minus.
            if (match.captured(9).startsWith(u'-'))
                offsetSeconds = -offsetSeconds;
        }
        // The wall time minus its offset is the moment in UTC.
        shown = QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds).date();
    }
    return QStringLiteral("%1/%2/%3")
        .arg(shown.day(), 2, 10, QLatin1Char('0'))
        .arg(shown.month(), 2, 10, QLatin1Char('0'))
        .arg(shown.year());
}

QString orderStatus(const QString &status)
{
    if (const StatusWords *entry = known(status))
        return QString::fromUtf16(entry->words);
    // Tested on the trimmed text, so a status of spaces alone also counts as none.
    if (status.trimmed().isEmpty())
        return QStringLiteral("Em processamento");
    return status;
}

QColor orderTone(const QString &status)
{
    if (const StatusWords *entry = known(status))
        return QColor::fromRgba(entry->tone);
    return QColor::fromRgba(gold);
}

} // namespace velira
