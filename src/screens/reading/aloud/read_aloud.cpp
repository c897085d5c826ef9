/*
 * Reads a book one sentence at a time, as a loop between the text search and the speaker. seek()
 * asks SpokenPages for a place, onFound() picks the sentence there, and deliver() says it or holds
 * it while paused. The speaker's finished signal then brings onFinished(), which takes the next
 * sentence or seeks the next page. m_seek is set while text is looked for and m_saying while the
 * speaker has a sentence; signals that arrive when these are unset are dropped. A move by hand
 * waits in m_moved until the sentence ends or reading resumes.
 */
#include "read_aloud.h"

#include "screens/reading/view/reader_preferences.h"


#include <algorithm>

namespace velira {

namespace {

// Text a little above the place asked for still counts as below it.
constexpr qreal slack = 2.0;

// Engines do not always tell the country in a voice's locale ("pt" alone
// reads as Brazil); their names do.
bool isBrazilian(const SpeakerVoice &voice)
{
    const QString name = voice.name.toLower();
    if (name.contains(u"brazil") || name.contains(u"brasil"))
        return true;
    if (name.contains(u"portugal"))
        return false;
    return voice.locale.territory() == QLocale::Brazil;
}

} // namespace

ReadAloud::ReadAloud(Speaker &speaker, ReaderPreferences &preferences, QObject *parent)
    : QObject(parent)
    , m_speaker(&speaker)
    , m_preferences(preferences)
    , m_spoken(new SpokenPages(this))
{
    connect(m_spoken, &SpokenPages::found, this, &ReadAloud::onFound);
    connect(m_speaker, &Speaker::finished, this, &ReadAloud::onFinished);
    connect(m_speaker, &Speaker::failed, this, &ReadAloud::onFailed);
    connect(&m_preferences, &ReaderPreferences::speechRateChanged, this,
            [this](double rate) {
                if (m_speaker)
                    m_speaker->setRate(rate);
            });
    connect(&m_preferences, &ReaderPreferences::voiceNameChanged, this, &ReadAloud::applyVoice);
    checkAvailability();
}

ReadAloud::~ReadAloud()
{
    if (m_speaker && (m_state == State::Speaking || m_state == State::Paused))
        m_speaker->stop();
}

// Works out from the speaker whether reading is possible and writes m_state directly, without
// stateChanged. Callers with listeners to tell put the old state back and pass the new one through
// setState().
void ReadAloud::checkAvailability()
{
    m_reason.clear();
    m_voices.clear();
    if (!m_speaker->hasEngine()) {
        m_reason = QStringLiteral("Leitura em voz alta indisponível: nenhum mecanismo de voz foi "
                                  "encontrado neste computador.");
        m_state = State::Unavailable;
        return;
    }
    m_state = State::Stopped;
    if (!m_speaker->isReady())
        return; // the engine starts when reading is first asked for
    m_voices = m_speaker->voices(QLocale::Portuguese);
    // Stable, so the engine's order holds within both groups; the first entry is the one
    // applyVoice() falls back to.
    std::stable_partition(m_voices.begin(), m_voices.end(), isBrazilian);
    if (m_voices.isEmpty()) {
        m_reason = QStringLiteral("Leitura em voz alta indisponível: nenhuma voz em português está "
                                  "instalada neste computador.");
        m_state = State::Unavailable;
        return;
    }
    m_speaker->setRate(m_preferences.speechRate());
    applyVoice();
}

void ReadAloud::onReady()
{
    if (m_state != State::Preparing)
        return;
    checkAvailability();
    const State now = m_state;
    // checkAvailability() has already overwritten m_state. Going back to Preparing lets setState()
    // see a change and emit; otherwise listeners would go on showing the engine as starting.
    m_state = State::Preparing;
    setState(now);
    if (now == State::Stopped)
        start(m_waiting.page, m_waiting.top);
}

void ReadAloud::applyVoice()
{
    if (m_voices.isEmpty() || !m_speaker)
        return;
    const QString wanted = m_preferences.voiceName();
    const auto chosen = std::find_if(m_voices.cbegin(), m_voices.cend(),
                                     [&](const SpeakerVoice &voice) { return voice.name == wanted; });
    m_voice = chosen != m_voices.cend() ? *chosen : m_voices.constFirst();
    m_speaker->setVoice(m_voice);
}

void ReadAloud::setBook(std::shared_ptr<OpenBook> book)
{
    stop();
    m_spoken->setBook(std::move(book));
    // seek() reuses m_loaded by page number alone, so the old book's sentences would be read for
    // the same page of the new one.
    m_loaded = {};
    m_textFound = false;
    // Lifts just the refusal that came from a book without text. After an engine failure m_noText
    // is false, and the state stays Unavailable for the new book too.
    if (m_noText) {
        m_noText = false;
        const State before = m_state;
        checkAvailability();
        const State now = m_state;
        m_state = before;
        setState(now);
    }
}

void ReadAloud::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void ReadAloud::start(int page, qreal top)
{
    if (m_state == State::Unavailable || m_state == State::Preparing || !m_spoken->hasBook())
        return;
    if (!m_speaker->isReady()) {
        m_waiting = { page, top };
        m_reason = QStringLiteral("Preparando as vozes do computador…");
        setState(State::Preparing);
        connect(m_speaker, &Speaker::ready, this, &ReadAloud::onReady, Qt::SingleShotConnection);
        m_speaker->prepare();
        return;
    }
    if (m_state != State::Stopped)
        m_speaker->stop();
    // A finished signal from the sentence just cut off is then dropped by onFinished() instead of
    // moving the new reading on.
    m_saying = false;
    m_moved.reset();
    // Set before seeking, because seek() can reach onFound() directly and deliver() holds the
    // sentence back unless the state is Speaking.
    setState(State::Speaking);
    seek({ page, top });
}

void ReadAloud::pause()
{
    if (m_state != State::Speaking)
        return;
    // While a sentence is still being looked for there is nothing to pause; the state alone makes
    // deliver() hold what is found.
    if (m_saying)
        m_speaker->pause();
    setState(State::Paused);
}

void ReadAloud::resume()
{
    if (m_state != State::Paused)
        return;
    setState(State::Speaking);
    // A move still pending drops the rest of the half-said sentence, and reading goes on from the
    // new place.
    if (m_moved) {
        if (m_saying)
            m_speaker->stop();
        m_saying = false;
        const Place place = *m_moved;
        m_moved.reset();
        seek(place);
        return;
    }
    if (m_unsaid)
        speakCurrent();
    else if (m_saying)
        m_speaker->resume();
    // else still seeking: what is found is said at once
}

void ReadAloud::stop()
{
    if (m_state == State::Speaking || m_state == State::Paused) {
        if (m_speaker && m_saying)
            m_speaker->stop();
        finish();
    }
    m_moved.reset();
}

// Clears the search, the pending move and the sentence before the state changes, so listeners to
// stateChanged find nothing being said or sought.
void ReadAloud::finish()
{
    m_spoken->cancel();
    m_checkingText = false;
    m_seek.reset();
    m_moved.reset();
    m_saying = false;
    m_unsaid = false;
    clearSentence();
    if (m_state != State::Unavailable)
        setState(State::Stopped);
}

void ReadAloud::toggle(int page, qreal top)
{
    switch (m_state) {
    case State::Stopped:
        start(page, top);
        break;
    case State::Speaking:
        pause();
        break;
    case State::Paused:
        resume();
        break;
    case State::Unavailable:
    case State::Preparing:
        break;
    }
}

void ReadAloud::moveTo(int page, qreal top)
{
    if (m_state == State::Speaking || m_state == State::Paused)
        m_moved = Place { page, top };
}

QString ReadAloud::sentenceText() const
{
    if (m_index < 0 || m_index >= m_loaded.sentences.size())
        return {};
    return m_loaded.sentences.at(m_index).text;
}

void ReadAloud::onFinished()
{
    if (m_state != State::Speaking || !m_saying)
        return;
    m_saying = false;
    if (m_moved) {
        const Place place = *m_moved;
        m_moved.reset();
        seek(place);
    } else if (m_index + 1 < m_loaded.sentences.size()) {
        ++m_index;
        speakCurrent();
    } else {
        // The page is done: with 3 sentences and m_index 2, 2 + 1 < 3 fails, and the search goes
        // to the next page's top.
        seek({ m_loaded.page + 1, 0 });
    }
}

void ReadAloud::onFailed(const QString &detail)
{
    if (m_state != State::Speaking && m_state != State::Paused)
        return;
    m_spoken->cancel();
    m_seek.reset();
    m_moved.reset();
    m_saying = false;
    m_unsaid = false;
    clearSentence();
    m_reason = detail.isEmpty()
        ? QStringLiteral("Leitura em voz alta indisponível: o mecanismo de voz parou com um erro.")
        : QStringLiteral("Leitura em voz alta indisponível: o mecanismo de voz parou com um erro (%1).")
              .arg(detail);
    setState(State::Unavailable);
}

void ReadAloud::seek(Place place)
{
    m_seek = place;
    m_unsaid = false;
    clearSentence();
    // Pages count from 0: in a 10-page book, page 10 is past the end and is answered here with an
    // empty result.
    if (place.page >= m_spoken->pageCount()) {
        onFound({});
        return;
    }
    if (m_loaded.page == place.page && !m_loaded.sentences.isEmpty())
        onFound(m_loaded);
    else
        m_spoken->find(place.page);
}

void ReadAloud::onFound(const SpokenPage &page)
{
    if (!m_seek)
        return;
    const Place place = *m_seek;
    if (m_checkingText) {
        // Nothing was found after the place asked for; this says whether
        // the book has text at all.
        m_checkingText = false;
        m_textFound = page.page >= 0;
        if (m_textFound)
            finish(); // the end of the book
        else
            refuseWithoutText();
        return;
    }
    // No text from the place onwards. If text was seen before, this is the end of the book; if the
    // search began at page 0, the book has none. From page 5, pages 0 to 4 are still unknown, so a
    // second search from page 0 decides.
    if (page.page < 0) {
        if (m_textFound) {
            finish(); // the end of the book
        } else if (place.page <= 0) {
            refuseWithoutText();
        } else {
            m_checkingText = true;
            m_spoken->find(0);
        }
        return;
    }
    m_textFound = true;
    m_loaded = page;
    for (qsizetype i = 0; i < page.sentences.size(); ++i) {
        if (page.page == place.page && place.top > 0) { // from a page's top, nothing is passed
            const QList<Mark> &marks = page.marks.at(i);
            // The sentence's first line decides, so one that begins higher up and runs past the
            // place is skipped. With top 300 the limit is 298: a line at 298.5 is taken, one at
            // 297 passed over.
            if (marks.isEmpty() || marks.constFirst().rects.isEmpty()
                || marks.constFirst().rects.constFirst().top() < place.top - slack)
                continue;
        }
        m_index = i;
        m_seek.reset();
        deliver();
        return;
    }
    // No sentence on this page starts low enough, so the next page is tried from its top; past the
    // last page this ends in finish().
    seek({ page.page + 1, 0 });
}

void ReadAloud::refuseWithoutText()
{
    // finish() announces Stopped if reading was under way, and Unavailable follows. The reason
    // must be stored before that second signal, as listeners read it then.
    finish();
    m_noText = true;
    m_reason = QStringLiteral("Leitura em voz alta indisponível: este livro não tem texto para ler, suas "
                              "páginas são imagens.");
    setState(State::Unavailable);
}

void ReadAloud::deliver()
{
    if (m_state == State::Speaking) {
        speakCurrent();
        return;
    }
    // Paused while it was looked for: shown now, said when resumed.
    m_marks = m_loaded.marks.at(m_index);
    m_unsaid = true;
    Q_EMIT sentenceChanged();
}

void ReadAloud::speakCurrent()
{
    const Sentence &sentence = m_loaded.sentences.at(m_index);
    m_marks = m_loaded.marks.at(m_index);
    m_unsaid = false;
    // Set before say(), so that a finish reported from within that call is still accepted by
    // onFinished().
    m_saying = true;
    Q_EMIT sentenceChanged();
    m_speaker->say(sentence.text);
    setState(State::Speaking);
}

void ReadAloud::clearSentence()
{
    m_index = -1;
    if (m_marks.isEmpty())
        return;
    m_marks.clear();
    Q_EMIT sentenceChanged();
}

} // namespace velira
