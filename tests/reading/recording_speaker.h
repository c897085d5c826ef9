/*
 * Stands in for a speech engine in the reading tests: requests go into one ordered log and nothing
 * is spoken. The test plays the engine's part, setting the public fields that queries are answered
 * from and emitting the base class's signals through finish(), start() and fail(). No request
 * emits a signal by itself, so code that waits for an utterance to end or for the engine to be
 * ready waits until the test moves it on.
 */
#pragma once

#include "screens/reading/aloud/speaker.h"

#include <QStringList>

namespace velira {

// A speaker that says nothing and writes down what it was asked; a test
// ends each utterance with finish().
class RecordingSpeaker : public Speaker
{
    Q_OBJECT
public:
    explicit RecordingSpeaker(QObject *parent = nullptr)
        : Speaker(parent)
    {
    }

    bool engine = true;
    bool started = true; // false: ready() comes with start()
    QList<SpeakerVoice> installed {
        { QStringLiteral("English"), QLocale(QLocale::English, QLocale::UnitedStates) },
        { QStringLiteral("Portugal"), QLocale(QLocale::Portuguese, QLocale::Portugal) },
        { QStringLiteral("Brasil"), QLocale(QLocale::Portuguese, QLocale::Brazil) }
    };
    // Every call in order: "say:<text>", "pause", "resume", "stop", "rate:<r>", "voice:<name>",
    // "prepare".
    QStringList calls;
    // The spoken texts alone, in order; say() adds to this list and to `calls`.
    QStringList said;
    double rate = 0;
    QString voice;

    void finish() { Q_EMIT finished(); }
    void start()
    {
        // Set before the signal, so a slot that asks isReady() while handling ready() already gets
        // true.
        started = true;
        Q_EMIT ready();
    }
    void fail(const QString &detail) { Q_EMIT failed(detail); }

    bool isReady() const override { return started; }
    void prepare() override { calls.append(QStringLiteral("prepare")); }
    bool hasEngine() const override { return engine; }
    QList<SpeakerVoice> voices(QLocale::Language language) const override
    {
        // Matches the language and ignores the territory: Portuguese gives Portugal, then Brasil,
        // and a language not installed gives an empty list.
        QList<SpeakerVoice> found;
        for (const SpeakerVoice &each : installed) {
            if (each.locale.language() == language) {
                found.append(each);
            }
        }
        return found;
    }
    void setVoice(const SpeakerVoice &chosen) override
    {
        voice = chosen.name;
        calls.append(QStringLiteral("voice:") + chosen.name);
    }
    void setRate(double value) override
    {
        rate = value;
        calls.append(QStringLiteral("rate:") + QString::number(value));
    }
    void say(const QString &text) override
    {
        said.append(text);
        calls.append(QStringLiteral("say:") + text);
    }
    void pause() override { calls.append(QStringLiteral("pause")); }
    void resume() override { calls.append(QStringLiteral("resume")); }
    void stop() override { calls.append(QStringLiteral("stop")); }
};

} // namespace velira
