#include "read_aloud.h"

#include "screens/reading/view/reader_preferences.h"

#include <QPdfDocument>
#include <QPdfSelection>

#include <algorithm>

namespace velira {

namespace {

// Text a little above the place asked for still counts as below it.
constexpr qreal slack = 2.0;
// Page texts kept around the one being read.
constexpr int keptTexts = 6;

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

// One box per line of a sentence, from the boxes of its glyphs.
QList<QRectF> lineBoxes(const QList<QPolygonF> &bounds)
{
    QList<QRectF> lines;
    for (const QPolygonF &glyphs : bounds) {
        const QRectF box = glyphs.boundingRect();
        if (!lines.isEmpty()) {
            QRectF &line = lines.last();
            const qreal middle = box.center().y();
            if (middle >= line.top() && middle <= line.bottom() && box.left() >= line.left()) {
                line |= box;
                continue;
            }
        }
        lines.append(box);
    }
    return lines;
}

} // namespace

ReadAloud::ReadAloud(Speaker &speaker, ReaderPreferences &preferences, QObject *parent)
    : QObject(parent)
    , m_speaker(&speaker)
    , m_preferences(preferences)
{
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

void ReadAloud::setDocument(QPdfDocument *document)
{
    stop();
    m_document = document;
    m_texts.clear();
    m_page = -1;
    m_sentences.clear();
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
    if (m_state == State::Unavailable || m_state == State::Preparing || !m_document)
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
    m_moved.reset();
    if (locate({ page, top }))
        speakCurrent();
    else
        finish();
}

void ReadAloud::pause()
{
    if (m_state != State::Speaking)
        return;
    m_speaker->pause();
    setState(State::Paused);
}

void ReadAloud::resume()
{
    if (m_state != State::Paused)
        return;
    if (m_moved) {
        m_speaker->stop();
        const Place place = *m_moved;
        m_moved.reset();
        if (locate(place))
            speakCurrent();
        else
            finish();
        return;
    }
    m_speaker->resume();
    setState(State::Speaking);
}

void ReadAloud::stop()
{
    if (m_state == State::Speaking || m_state == State::Paused) {
        if (m_speaker)
            m_speaker->stop();
        finish();
    }
    m_moved.reset();
}

void ReadAloud::finish()
{
    m_moved.reset();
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
    if (m_index < 0 || m_index >= m_sentences.size())
        return {};
    return m_sentences.at(m_index).text;
}

void ReadAloud::onFinished()
{
    if (m_state != State::Speaking)
        return;
    bool more = false;
    if (m_moved) {
        const Place place = *m_moved;
        m_moved.reset();
        more = locate(place);
    } else if (m_index + 1 < m_sentences.size()) {
        ++m_index;
        more = true;
    } else {
        more = locate({ m_page + 1, 0 });
    }
    if (more)
        speakCurrent();
    else
        finish(); // the end of the book
}

void ReadAloud::onFailed(const QString &detail)
{
    if (m_state != State::Speaking && m_state != State::Paused)
        return;
    m_moved.reset();
    clearSentence();
    m_reason = detail.isEmpty()
        ? QStringLiteral("Leitura em voz alta indisponível: o mecanismo de voz parou com um erro.")
        : QStringLiteral("Leitura em voz alta indisponível: o mecanismo de voz parou com um erro (%1).")
              .arg(detail);
    setState(State::Unavailable);
}

bool ReadAloud::locate(Place place)
{
    if (!m_document)
        return false;
    const int count = m_document->pageCount();
    for (int page = std::max(0, place.page); page < count; ++page) {
        loadPage(page);
        for (qsizetype i = 0; i < m_sentences.size(); ++i) {
            if (page == place.page && place.top > 0) { // from a page's top, nothing is passed
                const QList<Mark> marks = marksOf(m_sentences.at(i));
                if (marks.isEmpty() || marks.constFirst().rects.isEmpty()
                    || marks.constFirst().rects.constFirst().top() < place.top - slack)
                    continue;
            }
            m_index = i;
            return true;
        }
    }
    return false;
}

bool ReadAloud::loadPage(int page)
{
    if (page != m_page) {
        m_page = page;
        m_sentences = sentencesStartingOn(page, m_document->pageCount(),
                                          [this](int at) { return pageText(at); });
    }
    m_index = -1;
    return !m_sentences.isEmpty();
}

void ReadAloud::speakCurrent()
{
    const Sentence &sentence = m_sentences.at(m_index);
    m_marks = marksOf(sentence);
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

QString ReadAloud::pageText(int page)
{
    const auto known = m_texts.constFind(page);
    if (known != m_texts.cend())
        return *known;
    if (m_texts.size() >= keptTexts)
        m_texts.clear();
    const QString text = m_document->getAllText(page).text();
    m_texts.insert(page, text);
    return text;
}

QList<ReadAloud::Mark> ReadAloud::marksOf(const Sentence &sentence) const
{
    QList<Mark> marks;
    for (const SentencePart &part : sentence.parts) {
        const QPdfSelection selection
            = m_document->getSelectionAtIndex(part.page, int(part.start), int(part.end - part.start));
        marks.append({ part.page, lineBoxes(selection.bounds()) });
    }
    return marks;
}

} // namespace velira
