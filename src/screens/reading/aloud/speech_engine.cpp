/*
 * Drives one QTextToSpeech and turns its state changes into at most one answer for each text.
 * say() notes the number of the text awaited, onState() reports it as ended or failed, and a timer
 * reports failure when it does not begin in time. The number is 0 while nothing is awaited, and it
 * is set to 0 before a wait is reported over or the engine is stopped, so later state changes are
 * ignored. start() comes first: until then there is no engine and say() fails at once.
 */
#include "speech_engine.h"

#include <QTextToSpeech>
#include <QTimer>

#ifdef Q_OS_WIN
#include <objbase.h>
#endif

namespace velira {

SpeechEngine::SpeechEngine(std::chrono::milliseconds beginWithin)
    : m_beginning(new QTimer(this))
{
    m_beginning->setSingleShot(true);
    m_beginning->setInterval(beginWithin);
    connect(m_beginning, &QTimer::timeout, this, [this] {
        // The engine may have begun or failed inside say(), before the timer was started; then
        // there is nothing to report.
        if (m_utterance == 0 || m_begun)
            return;
        const quint64 silent = m_utterance;
        m_utterance = 0;
        m_speech->stop();
        Q_EMIT failed(silent, QStringLiteral("nenhum som saiu"));
    });
}

SpeechEngine::~SpeechEngine()
{
    if (m_speech && m_speech->state() != QTextToSpeech::Ready)
        m_speech->stop();
    // The engine has to go before COM is closed for this thread, since its voices are COM objects.
    delete m_speech;
#ifdef Q_OS_WIN
    CoUninitialize();
#endif
}

void SpeechEngine::start()
{
#ifdef Q_OS_WIN
    // The system voices are COM objects; this thread is their apartment.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
#endif
    QStringList names;
    QStringList locales;
    if (QTextToSpeech::availableEngines().isEmpty()) {
        Q_EMIT started(QString(), names, locales);
        return;
    }
    m_speech = new QTextToSpeech;
    if (m_speech->state() == QTextToSpeech::Error) {
        Q_EMIT started(QString(), names, locales);
        return;
    }
    connect(m_speech, &QTextToSpeech::stateChanged, this,
            [this](QTextToSpeech::State state) { onState(state); });
    // The engine lists the voices of its current locale only.
    const QLocale initial = m_speech->locale();
    const QVoice initialVoice = m_speech->voice();
    for (const QLocale &locale : m_speech->availableLocales()) {
        m_speech->setLocale(locale);
        for (const QVoice &voice : m_speech->availableVoices()) {
            // Some engines list the same voices under every country of a language.
            if (m_voices.contains(voice.name()))
                continue;
            m_voices.insert(voice.name(), voice);
            names.append(voice.name());
            locales.append(voice.locale().bcp47Name());
        }
    }
    // Locale before voice, as in setVoice(), because the engine offers a voice only under its own
    // locale.
    m_speech->setLocale(initial);
    m_speech->setVoice(initialVoice);
    Q_EMIT started(m_speech->engine(), names, locales);
}

void SpeechEngine::setVoice(const QString &name)
{
    const auto voice = m_voices.constFind(name);
    if (!m_speech || voice == m_voices.cend())
        return;
    m_speech->setLocale(voice->locale());
    m_speech->setVoice(*voice);
}

void SpeechEngine::setRate(double engineRate)
{
    if (m_speech)
        m_speech->setRate(engineRate);
}

void SpeechEngine::say(quint64 utterance, const QString &text)
{
    if (!m_speech) {
        Q_EMIT failed(utterance, QString());
        return;
    }
    m_utterance = utterance;
    // When text 8 cuts text 7 short, the Ready that ends 7 finds this false and is passed over;
    // the Ready after 8 has begun reports 8.
    m_begun = false;
    m_speech->say(text);
    m_beginning->start();
}

void SpeechEngine::pause()
{
    // Time spent paused does not count; resume() gives a text that has not begun the full wait
    // again.
    m_beginning->stop();
    if (m_speech)
        m_speech->pause();
}

void SpeechEngine::resume()
{
    if (m_utterance != 0 && !m_begun)
        m_beginning->start();
    if (m_speech)
        m_speech->resume();
}

void SpeechEngine::stop()
{
    m_beginning->stop();
    m_utterance = 0;
    if (m_speech)
        m_speech->stop();
}

void SpeechEngine::onState(int state)
{
    if (m_utterance == 0)
        return;
    switch (state) {
    case QTextToSpeech::Speaking:
    case QTextToSpeech::Paused:
        m_begun = true;
        m_beginning->stop();
        break;
    case QTextToSpeech::Ready:
        // A Ready before this text began ends the one it cut short.
        if (m_begun) {
            // Cleared before the signal, so a receiver that calls say() at once does not have its
            // new number wiped.
            const quint64 done = m_utterance;
            m_utterance = 0;
            Q_EMIT ended(done);
        }
        break;
    case QTextToSpeech::Error: {
        const quint64 broken = m_utterance;
        m_utterance = 0;
        Q_EMIT failed(broken, m_speech->errorString());
        break;
    }
    }
}

} // namespace velira
