#pragma once

#include "sentence_splitter.h"
#include "speaker.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <optional>

class QPdfDocument;

namespace velira {

class ReaderPreferences;

// Reads a document aloud sentence by sentence through a Speaker, from a
// place on a page to the end of the book, turning the pages as it goes. It
// tells which sentence is being said and where it stands on its pages.
class ReadAloud : public QObject
{
    Q_OBJECT
public:
    // Preparing: the speech engine is starting, to read from where start() was asked.
    enum class State { Unavailable, Preparing, Stopped, Speaking, Paused };
    Q_ENUM(State)

    // Where the sentence being said stands: its lines on one page, in points
    // from the page's top left.
    struct Mark
    {
        int page = -1;
        QList<QRectF> rects;

        friend bool operator==(const Mark &, const Mark &) = default;
    };

    ReadAloud(Speaker &speaker, ReaderPreferences &preferences, QObject *parent = nullptr);
    // Falls silent at once.
    ~ReadAloud() override;

    void setDocument(QPdfDocument *document);

    State state() const { return m_state; }
    // Why reading aloud cannot be had here (or not yet); empty when it can.
    QString unavailableReason() const { return m_reason; }
    // The engine's Portuguese voices, Brazilian ones first.
    QList<SpeakerVoice> voices() const { return m_voices; }
    // The voice in use: the one chosen in the preferences when the engine
    // has it, otherwise the first of voices().
    SpeakerVoice voice() const { return m_voice; }

    // Starts at the first sentence that begins at or below `top` (points) on
    // `page`, or on the pages after it; first starts the speech engine if
    // it has not started yet.
    void start(int page, qreal top = 0);
    void pause();
    void resume();
    void stop();
    // Play, pause or resume, as a single control does.
    void toggle(int page, qreal top = 0);
    // The reader went elsewhere by hand: the sentence after the one being
    // said is the first one there.
    void moveTo(int page, qreal top);

    // The sentence being said (or paused in); empty when stopped.
    QString sentenceText() const;
    QList<Mark> marks() const { return m_marks; }

Q_SIGNALS:
    void stateChanged(velira::ReadAloud::State state);
    void sentenceChanged();

private:
    struct Place
    {
        int page = 0;
        qreal top = 0;
    };

    void checkAvailability();
    void onReady();
    void applyVoice();
    void setState(State state);
    void onFinished();
    // Back to stopped, the speaker left as it is.
    void finish();
    void onFailed(const QString &detail);
    // Makes the first sentence from `place` on the current one; false at the end of the book.
    bool locate(Place place);
    bool loadPage(int page);
    void speakCurrent();
    void clearSentence();
    QString pageText(int page);
    QList<Mark> marksOf(const Sentence &sentence) const;

    QPointer<Speaker> m_speaker; // the window's, which may go first
    ReaderPreferences &m_preferences;
    QPointer<QPdfDocument> m_document;
    State m_state = State::Stopped;
    QString m_reason;
    QList<SpeakerVoice> m_voices;
    SpeakerVoice m_voice;
    QHash<int, QString> m_texts;
    int m_page = -1; // the page whose sentences are loaded
    QList<Sentence> m_sentences;
    qsizetype m_index = -1;
    QList<Mark> m_marks;
    std::optional<Place> m_moved;
    Place m_waiting; // where to start once the engine is ready
};

} // namespace velira
