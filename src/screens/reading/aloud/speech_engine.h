#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QVoice>

#include <chrono>

class QTextToSpeech;
class QTimer;

namespace velira {

// The Qt TextToSpeech engine on the speech thread of a QtSpeaker; every
// call comes queued from the window's thread, every answer goes back as a
// signal. Each text said carries the number the speaker gave it, so the end
// of a text that was cut short is never taken for the end of the next one.
class SpeechEngine : public QObject
{
    Q_OBJECT
public:
    // An engine that has not begun a text `beginWithin` after say() is
    // taken as broken (speech-dispatcher without a sound output says
    // nothing and never ends).
    explicit SpeechEngine(std::chrono::milliseconds beginWithin = std::chrono::seconds(15));
    ~SpeechEngine() override;

    // Starts the platform's default engine and lists its voices.
    virtual void start();
    void setVoice(const QString &name);
    void setRate(double engineRate);
    void say(quint64 utterance, const QString &text);
    void pause();
    void resume();
    void stop();

Q_SIGNALS:
    // An empty `engine`: the platform has none that works. Voices come as
    // names and BCP 47 locale names, side by side.
    void started(const QString &engine, const QStringList &names, const QStringList &locales);
    void ended(quint64 utterance);
    void failed(quint64 utterance, const QString &detail);

private:
    void onState(int state);

    QTextToSpeech *m_speech = nullptr;
    QHash<QString, QVoice> m_voices;
    quint64 m_utterance = 0;
    bool m_begun = false;
    QTimer *m_beginning = nullptr;
};

} // namespace velira
