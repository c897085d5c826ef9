#include "voice_label.h"

#include <QRegularExpression>

namespace velira {

namespace {

// "Brasil" or "Portugal" from what the name says, else from the locale
// (engines do not always tell the country in a voice's locale).
QString country(const QString &name, const QLocale &locale)
{
    const QString lower = name.toLower();
    if (lower.contains(u"brazil") || lower.contains(u"brasil"))
        return QStringLiteral("Brasil");
    if (lower.contains(u"portugal"))
        return QStringLiteral("Portugal");
    switch (locale.territory()) {
    case QLocale::Brazil:
        return QStringLiteral("Brasil");
    case QLocale::Portugal:
        return QStringLiteral("Portugal");
    default:
        return {};
    }
}

// "Mr_Serious" → "Mr Serious", "female2" → "Female2".
QString readableWord(QString word)
{
    word.replace(u'_', u' ');
    word = word.simplified();
    if (!word.isEmpty())
        word[0] = word[0].toUpper();
    return word;
}

QString readableVoice(const QString &name, const QLocale &locale)
{
    const QString place = country(name, locale);
    // An engine's language name, "Portuguese (Brazil)" or "Portuguese".
    static const QRegularExpression language(QStringLiteral("^portugu[eê]se?s?\\s*(\\(.*\\))?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (language.match(name.trimmed()).hasMatch()) {
        if (place == QLatin1String("Brasil"))
            return QStringLiteral("Português do Brasil");
        if (place == QLatin1String("Portugal"))
            return QStringLiteral("Português de Portugal");
        return QStringLiteral("Português");
    }
    // "Microsoft Maria Desktop - Portuguese(Brazil)", "Microsoft Francisca
    // Online (Natural) - Portuguese (Brazil)": the person's name and the country.
    if (name.startsWith(QLatin1String("Microsoft "))) {
        QString person = name.mid(10).section(QStringLiteral(" - "), 0, 0);
        static const QRegularExpression kind(QStringLiteral("\\s+(Desktop|Online|\\(Natural\\))"));
        person.remove(kind);
        person = person.simplified();
        return place.isEmpty() ? person : QStringLiteral("%1 (%2)").arg(person, place);
    }
    return name.simplified();
}

} // namespace

VoiceLabel voiceLabel(const SpeakerVoice &voice)
{
    // speech-dispatcher names espeak-ng's variations "<voice>+<variation>".
    const qsizetype plus = voice.name.indexOf(u'+');
    if (plus > 0 && plus + 1 < voice.name.size()) {
        const QString base = voice.name.left(plus);
        return { readableWord(voice.name.mid(plus + 1)), readableVoice(base, voice.locale) };
    }
    return { readableVoice(voice.name, voice.locale), {} };
}

} // namespace velira
