/*
 * Speaks through an engine object that lives on a thread of its own, so the caller does not wait
 * while voices are listed. prepare() has to come first: it makes the engine and starts the thread;
 * before it, say() reports a failure and the other engine calls do nothing. Calls are posted to
 * the engine's thread, and its signals come back to the speaker's. Each utterance has a number,
 * and only the current one's end or failure is passed on.
 */
#include "qt_speaker.h"

#include "speech_engine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTextToSpeech>
#include <QThread>
#include <QWidget>

#include <cmath>

namespace velira {

namespace {

// Holds a speech thread let go while it was still listing voices: the
// thread goes once it ends. The application owns the holder, and its end
// waits for the thread a little; an engine that never answers (a hung
// speech-dispatcher) is left to the process's end rather than holding the
// application open.
class SpeechThreadKeeper : public QObject
{
public:
    explicit SpeechThreadKeeper(QThread *thread)
        : QObject(QCoreApplication::instance())
        , m_thread(thread)
    {
        setObjectName(QStringLiteral("speech"));
        // With the holder as context, the lambda runs on the holder's thread, not on the ending
        // one, which could not delete itself.
        connect(thread, &QThread::finished, this, [this] {
            delete std::exchange(m_thread, nullptr); // waits for the last of its end
            deleteLater();
        });
        thread->quit();
    }

    ~SpeechThreadKeeper() override
    {
        // If the wait times out the thread object is left alone, because destroying a QThread that
        // still runs aborts the program.
        if (m_thread && m_thread->wait(QDeadlineTimer(QtSpeaker::endWait)))
            delete m_thread;
    }

private:
    QThread *m_thread;
};

} // namespace

QtSpeaker::QtSpeaker(QObject *parent)
    : QtSpeaker([] { return new SpeechEngine; }, parent)
{
}

QtSpeaker::QtSpeaker(EngineMaker makeEngine, QObject *parent)
    : Speaker(parent)
    , m_makeEngine(std::move(makeEngine))
    , m_anyEngine(!QTextToSpeech::availableEngines().isEmpty())
{
}

QtSpeaker::~QtSpeaker()
{
    if (!m_thread)
        return;
    // The engine goes with its thread once the thread's loop is over.
    m_engine->deleteLater();
    m_thread->quit();
    // Once the voices are listed the thread's loop can reach the quit, so waiting here is
    // acceptable.
    if (m_ready) {
        m_thread->wait();
        delete m_thread;
        return;
    }
    // Still listing voices (speech-dispatcher takes seconds): nobody waits
    // for that now.
    new SpeechThreadKeeper(m_thread);
}

void QtSpeaker::prepare()
{
    if (m_thread)
        return;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("speech"));
    m_engine = m_makeEngine();
    // Qt refuses to move an object that has a parent, so the engine maker must return one without.
    m_engine->moveToThread(m_thread);
    connect(m_engine, &SpeechEngine::started, this,
            [this](const QString &engine, const QStringList &names, const QStringList &locales) {
                QList<SpeakerVoice> voices;
                // value() gives an empty string where the locale list is shorter than the names,
                // while at() would read out of range.
                for (qsizetype i = 0; i < names.size(); ++i)
                    voices.append({ names.at(i), QLocale(locales.value(i)) });
                started(engine, voices);
            });
    connect(m_engine, &SpeechEngine::ended, this, &QtSpeaker::ended);
    connect(m_engine, &SpeechEngine::failed, this, &QtSpeaker::broke);
    m_thread->start();
    // Queued first, so calls posted after prepare() run behind the engine's start, in order.
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::start, Qt::QueuedConnection);
}

Speaker &QtSpeaker::of(QWidget *context)
{
    QWidget *window = context->window();
    // Finds any kind of Speaker directly under the window, so one window shares one speaker. A new
    // one belongs to the window and still needs prepare().
    if (auto *found = window->findChild<Speaker *>(QString(), Qt::FindDirectChildrenOnly))
        return *found;
    return *new QtSpeaker(window);
}

void QtSpeaker::started(const QString &engine, const QList<SpeakerVoice> &voices)
{
    m_engineName = engine;
    m_voices = voices;
    m_ready = true;
    Q_EMIT ready();
}

QList<SpeakerVoice> QtSpeaker::voices(QLocale::Language language) const
{
    QList<SpeakerVoice> found;
    for (const SpeakerVoice &voice : m_voices) {
        if (voice.locale.language() == language)
            found.append(voice);
    }
    return found;
}

void QtSpeaker::setVoice(const SpeakerVoice &voice)
{
    if (!m_engine)
        return;
    // The name is copied into the lambda, because it runs later on the engine's thread.
    QMetaObject::invokeMethod(m_engine, [engine = m_engine, name = voice.name] { engine->setVoice(name); });
}

void QtSpeaker::setRate(double rate)
{
    if (!m_engine)
        return;
    QMetaObject::invokeMethod(m_engine,
                              [engine = m_engine, value = engineRate(rate)] { engine->setRate(value); });
}

void QtSpeaker::say(const QString &text)
{
    if (!m_engine) {
        Q_EMIT failed(QString());
        return;
    }
    // A new utterance replaces the current one at once: after 8 follows 7, a late end of 7 is
    // ignored.
    m_current = ++m_utterances;
    QMetaObject::invokeMethod(m_engine,
                              [engine = m_engine, id = m_current, text] { engine->say(id, text); });
}

void QtSpeaker::pause()
{
    if (!m_engine)
        return;
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::pause);
}

void QtSpeaker::resume()
{
    if (!m_engine)
        return;
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::resume);
}

void QtSpeaker::stop()
{
    // Cleared before the engine hears of the stop, so an end already on its way is not reported as
    // finished.
    m_current = 0;
    if (!m_engine)
        return;
    QMetaObject::invokeMethod(m_engine, &SpeechEngine::stop);
}

void QtSpeaker::ended(quint64 utterance)
{
    if (utterance != m_current)
        return;
    // Cleared before the signal: a listener may call say() from it, and the new number must not be
    // wiped afterwards.
    m_current = 0;
    Q_EMIT finished();
}

void QtSpeaker::broke(quint64 utterance, const QString &detail)
{
    if (utterance != m_current)
        return;
    m_current = 0;
    Q_EMIT failed(detail);
}

double QtSpeaker::engineRate(double rate)
{
    // Written as a negation so that NaN, too, gives the normal rate of 0.
    if (!(rate > 0))
        return 0;
    // Maps a speed factor to the engine's scale of -1 to 1: 1.0 gives 0, 2.0 gives 1, 0.5 gives
    // -1, and 3.0 (about 1.58) is cut to 1.
    return std::clamp(std::log2(rate), -1.0, 1.0);
}

} // namespace velira
