#pragma once

#include <QList>
#include <QLocale>
#include <QObject>
#include <QString>

namespace velira {

struct SpeakerVoice
{
    QString name;
    QLocale locale;

    friend bool operator==(const SpeakerVoice &, const SpeakerVoice &) = default;
};

// A voice that says one piece of text at a time: the platform's speech
// engine in the application, a recording stand-in in tests.
class Speaker : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Speaker() override;

    // False until the engine has started and told what it offers.
    virtual bool isReady() const { return true; }
    // Starts the engine, which can take seconds; ready() follows.
    virtual void prepare() {}
    // False when the platform offers no speech engine that works (before
    // the engine has started: when it has none at all).
    virtual bool hasEngine() const = 0;
    virtual QList<SpeakerVoice> voices(QLocale::Language language) const = 0;
    virtual void setVoice(const SpeakerVoice &voice) = 0;
    // 1.0 is the engine's normal pace, 1.5 half as fast again.
    virtual void setRate(double rate) = 0;

    // Says `text`, cutting short whatever was being said.
    virtual void say(const QString &text) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Falls silent at once; no finished() follows.
    virtual void stop() = 0;

Q_SIGNALS:
    void ready();
    // What say() was given has all been said.
    void finished();
    // The engine gave up; `detail` is its own words.
    void failed(const QString &detail);
};

} // namespace velira
