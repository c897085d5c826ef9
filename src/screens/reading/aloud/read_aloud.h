#pragma once

#include "sentence_splitter.h"
#include "speaker.h"
#include "spoken_pages.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

namespace velira {

class OpenBook;
class ReaderPreferences;

// Reads a book aloud sentence by sentence through a Speaker, from a place
// on a page to the end of the book, turning the pages as it goes. It tells
// which sentence is being said and where it stands on its pages. The text
// is taken from the book off the user-interface thread: between asking and
// saying, it is seeking (isSeeking()), and the state already says where it
// is going.
class ReadAloud : public QObject
{
    Q_OBJECT
public:
    // Preparing: the speech engine is starting, to read from where start() was asked.
    enum class State { Unavailable, Preparing, Stopped, Speaking, Paused };
    Q_ENUM(State)

    // Where the sentence being said stands: its lines on one page, in points
    // from the page's top left.
    using Mark = SpokenMark;

    ReadAloud(Speaker &speaker, ReaderPreferences &preferences, QObject *parent = nullptr);
    // Falls silent at once.
    ~ReadAloud() override;

    void setBook(std::shared_ptr<OpenBook> book);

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
    // The next sentence to say is being looked for in the book.
    bool isSeeking() const { return m_seek.has_value(); }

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
    // Goes on from the first sentence at `place` or after it.
    void seek(Place place);
    void onFound(const SpokenPage &page);
    // The sentence at m_index is the next: said now, or when resumed.
    void deliver();
    // The book has no text to read: reading aloud is unavailable for it.
    void refuseWithoutText();
    void speakCurrent();
    void clearSentence();

    QPointer<Speaker> m_speaker; // the window's, which may go first
    ReaderPreferences &m_preferences;
    SpokenPages *m_spoken = nullptr;
    State m_state = State::Stopped;
    QString m_reason;
    QList<SpeakerVoice> m_voices;
    SpeakerVoice m_voice;
    SpokenPage m_loaded; // the sentences of the page being read
    qsizetype m_index = -1;
    QList<Mark> m_marks;
    std::optional<Place> m_seek;
    bool m_saying = false; // the speaker is saying m_index
    bool m_unsaid = false; // m_index found while paused, not said yet
    bool m_textFound = false; // some page of this book has text
    bool m_noText = false; // unavailable because the book has none
    bool m_checkingText = false; // looking from the first page whether there is any
    std::optional<Place> m_moved;
    Place m_waiting; // where to start once the engine is ready
};

} // namespace velira
