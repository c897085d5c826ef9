#pragma once

#include "speaker.h"

#include <QHash>

#include <chrono>
#include <functional>

class QThread;
class QWidget;

namespace velira {

class SpeechEngine;

// The platform's own voices through Qt TextToSpeech: the system voices on
// Windows, speech-dispatcher on Linux. The engine lives on a thread of its
// own, started when reading aloud is first asked for: speech-dispatcher
// takes seconds to list its voices, and the window must not wait for it.
class QtSpeaker : public Speaker
{
    Q_OBJECT
public:
    // Makes the engine, on the user-interface thread; it is moved to the
    // speech thread.
    using EngineMaker = std::function<SpeechEngine *()>;

    // How long the application's end waits for a speech thread let go
    // while it was still listing voices.
    static constexpr std::chrono::milliseconds endWait { 2000 };

    // The platform's default engine.
    explicit QtSpeaker(QObject *parent = nullptr);
    QtSpeaker(EngineMaker makeEngine, QObject *parent = nullptr);
    ~QtSpeaker() override;

    // The speaker of the window that holds `context`: the one a test put
    // there, or the platform's, made on first use and kept for the run.
    static Speaker &of(QWidget *context);

    QString engine() const { return m_engineName; }
    bool isReady() const override { return m_ready; }
    void prepare() override;
    bool hasEngine() const override { return m_ready ? !m_engineName.isEmpty() : m_anyEngine; }
    QList<SpeakerVoice> voices(QLocale::Language language) const override;
    void setVoice(const SpeakerVoice &voice) override;
    void setRate(double rate) override;
    void say(const QString &text) override;
    void pause() override;
    void resume() override;
    void stop() override;

    // The engine's rate (-1 to 1, 0 normal) for a pace where 1.0 is normal:
    // doubling the pace is one step up, halving it one step down.
    static double engineRate(double rate);

private:
    void started(const QString &engine, const QList<SpeakerVoice> &voices);
    void ended(quint64 utterance);
    void broke(quint64 utterance, const QString &detail);

    EngineMaker m_makeEngine;
    bool m_anyEngine = false;
    QThread *m_thread = nullptr;
    SpeechEngine *m_engine = nullptr;
    bool m_ready = false;
    QString m_engineName;
    QList<SpeakerVoice> m_voices;
    quint64 m_utterances = 0;
    quint64 m_current = 0; // 0: nothing being said
};

} // namespace velira
