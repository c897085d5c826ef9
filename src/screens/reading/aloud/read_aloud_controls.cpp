/*
 * Draws the buttons and menu for reading aloud from the state of a ReadAloud and passes presses on
 * to it. refresh() redraws on stateChanged, and fillVoices() rebuilds the voice menu from the
 * reading's list. Speed and voice choices go to ReaderPreferences, not to the reading; its change
 * signals come back to markSpeed() and markVoice(), so the check marks follow the stored values
 * wherever they were changed.
 */
#include "read_aloud_controls.h"

#include "read_aloud.h"
#include "voice_label.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/reader_look.h"
#include "screens/reading/view/reader_preferences.h"
#include "screens/reading/view/reader_tool_button.h"
#include "ui/plain_text.h"
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/key_names.h"

#include <QActionGroup>
#include <QBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QToolButton>

namespace velira {

namespace {

QKeySequence playKeys()
{
    // value(0) gives an empty sequence when the action has no keys, where at(0) would fail.
    return keysOf(ReaderAction::ReadAloud).value(0);
}

QKeySequence stopKeys()
{
    return keysOf(ReaderAction::StopReading).value(0);
}

QString withKeys(const QString &text, const QKeySequence &keys)
{
    return QStringLiteral("%1 (%2)").arg(text, keyName(keys));
}

} // namespace

ReadAloudControls::ReadAloudControls(ReaderPreferences &preferences, QWidget *parent)
    : QWidget(parent)
    , m_preferences(preferences)
{
    setObjectName(QStringLiteral("readAloudControls"));
    m_play = readerToolButton(u"record_voice_over", QStringLiteral("Ler em voz alta"),
                              QStringLiteral("readAloudPlay"), this);
    m_stop = readerToolButton(u"stop", withKeys(QStringLiteral("Parar a leitura"), stopKeys()),
                              QStringLiteral("readAloudStop"), this);
    // The accessible name leaves out the keys that the tooltip shows.
    m_stop->setAccessibleName(QStringLiteral("Parar a leitura"));
    m_options = readerToolButton(u"tune", QStringLiteral("Velocidade e voz da leitura"),
                                 QStringLiteral("readAloudOptions"), this);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("readAloudMenu"));
    m_menu->setAccessibleName(QStringLiteral("Velocidade e voz da leitura"));
    m_menu->addSection(QStringLiteral("Velocidade"));
    m_speedGroup = new QActionGroup(this);
    for (const double speed : speeds) {
        QAction *action = m_menu->addAction(speedText(speed));
        action->setCheckable(true);
        action->setData(speed);
        m_speedGroup->addAction(action);
    }
    // triggered comes from a choice in the menu and not from setChecked(), so markSpeed() can set
    // the marks without writing the preference again.
    connect(m_speedGroup, &QActionGroup::triggered, this,
            [this](QAction *action) { m_preferences.setSpeechRate(action->data().toDouble()); });
    m_voiceMenu = m_menu->addMenu(QStringLiteral("Voz"));
    m_voiceMenu->setObjectName(QStringLiteral("readAloudVoices"));
    m_voiceGroup = new QActionGroup(this);
    connect(m_voiceGroup, &QActionGroup::triggered, this,
            [this](QAction *action) { m_preferences.setVoiceName(action->data().toString()); });
    // Opened by hand rather than through setMenu(): Qt's accessible tool
    // button then answers for a child that it does not count.
    connect(m_options, &QToolButton::clicked, this,
            [this] { m_menu->popup(m_options->mapToGlobal(QPoint(0, m_options->height()))); });

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(m_play);
    row->addWidget(m_stop);
    row->addWidget(m_options);

    connect(m_play, &QToolButton::clicked, this, &ReadAloudControls::toggle);
    connect(m_stop, &QToolButton::clicked, this, &ReadAloudControls::stop);
    connect(&m_preferences, &ReaderPreferences::speechRateChanged, this, &ReadAloudControls::markSpeed);
    connect(&m_preferences, &ReaderPreferences::voiceNameChanged, this, &ReadAloudControls::markVoice);
    markSpeed();
    refresh();
}

QString ReadAloudControls::speedText(double speed)
{
    // 'g' drops trailing zeros, and three significant digits are enough for the speeds offered:
    // 1.5 gives "1,5×" and 1.25 gives "1,25×".
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(speed, 'g', 3) + u'×';
}

// Moves the controls to another reading. The old one is disconnected first, or its state changes
// would go on redrawing buttons that now stand for the new one.
void ReadAloudControls::setReading(ReadAloud *reading, Place place)
{
    if (m_reading)
        disconnect(m_reading, nullptr, this, nullptr);
    m_reading = reading;
    m_place = std::move(place);
    if (m_reading)
        connect(m_reading, &ReadAloud::stateChanged, this, &ReadAloudControls::refresh);
    fillVoices();
    refresh();
}

// The keys run the same toggle() and stop() as the buttons but do not depend on the play button
// being enabled; ReadAloud itself ignores a toggle while Unavailable or Preparing.
void ReadAloudControls::addShortcuts(QWidget *owner)
{
    bindReaderKeys(owner, this,
                   { { ReaderAction::ReadAloud, [this] { toggle(); } }, { ReaderAction::StopReading, [this] { stop(); } } });
}

void ReadAloudControls::toggle()
{
    if (!m_reading)
        return;
    // Asked at the moment of the press, so reading starts where the reader is then; with no place
    // function it starts at the top of page 0. ReadAloud uses the place just when starting from
    // Stopped and ignores it for pause and resume.
    const auto [page, top] = m_place ? m_place() : std::pair<int, qreal>(0, 0);
    m_reading->toggle(page, top);
}

void ReadAloudControls::stop()
{
    if (m_reading)
        m_reading->stop();
}

void ReadAloudControls::refresh()
{
    // Having no reading counts as Unavailable, which also covers a reading that was destroyed,
    // since m_reading is a QPointer.
    const ReadAloud::State state = m_reading ? m_reading->state() : ReadAloud::State::Unavailable;
    const bool available = state != ReadAloud::State::Unavailable && state != ReadAloud::State::Preparing;
    setButtonBusy(m_play, state == ReadAloud::State::Preparing);
    QString name;
    QStringView iconName = u"record_voice_over";
    switch (state) {
    case ReadAloud::State::Speaking:
        name = QStringLiteral("Pausar a leitura");
        iconName = u"pause";
        break;
    case ReadAloud::State::Paused:
        name = QStringLiteral("Continuar a leitura");
        iconName = u"play_arrow";
        break;
    // Stopped, Preparing and Unavailable share this face; the busy mark and the enabled flag tell
    // them apart.
    default:
        name = QStringLiteral("Ler em voz alta");
        break;
    }
    m_play->setIcon(icon(iconName, readerPageLook().controls));
    m_play->setEnabled(available);
    m_play->setAccessibleName(name);
    if (available) {
        m_play->setToolTip(withKeys(name, playKeys()));
        m_play->setAccessibleDescription(QString());
    } else {
        // The reason goes into both the tooltip and the accessible description; the latter is
        // emptied again once reading is available.
        const QString reason = m_reading ? m_reading->unavailableReason()
                                         : QStringLiteral("Leitura em voz alta indisponível até o livro abrir.");
        m_play->setToolTip(reason);
        m_play->setAccessibleDescription(reason);
    }
    m_stop->setVisible(state == ReadAloud::State::Speaking || state == ReadAloud::State::Paused);
    m_options->setEnabled(available);
    m_options->setToolTip(available ? QStringLiteral("Velocidade e voz da leitura") : m_play->toolTip());
    // When the engine starts on the first press, setReading() came too early to find any voices.
    // The change out of Preparing fills the menu; once filled, it is left alone here.
    if (available && m_voiceGroup->actions().isEmpty())
        fillVoices();
}

void ReadAloudControls::fillVoices()
{
    // actions() returns a copy of the list, so deleting an action, which also takes it out of its
    // group and menu, does not disturb the loop.
    for (QAction *action : m_voiceGroup->actions())
        delete action;
    // The submenu owns the menus made under it, so they go with it. The pointer is nulled in the
    // same step because the new list may have no variations.
    delete std::exchange(m_otherVoices, nullptr);
    if (!m_reading)
        return;
    const auto add = [this](QMenu *menu, const QString &text, const QString &name) {
        QAction *action = menu->addAction(mnemonicFree(text)); // engines name their voices
        action->setCheckable(true);
        // The engine's own name is stored, not the label, because ReadAloud looks the preference
        // up by voice.name.
        action->setData(name);
        m_voiceGroup->addAction(action);
    };
    // The voices first, in the engine's order (Brazilian ones first); the
    // variations of each after them, under the voice they vary.
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> variations;
    for (const SpeakerVoice &voice : m_reading->voices()) {
        const VoiceLabel label = voiceLabel(voice);
        if (label.variantOf.isEmpty()) {
            add(m_voiceMenu, label.text, voice.name);
            continue;
        }
        // Groups stand in the order of their first variation: x of A, y of B, then z of A give A
        // with x and z, followed by B with y.
        auto of = std::find_if(variations.begin(), variations.end(),
                               [&](const auto &group) { return group.first == label.variantOf; });
        if (of == variations.end())
            of = variations.insert(variations.end(), { label.variantOf, {} });
        of->second.append({ label.text, voice.name });
    }
    if (!variations.isEmpty()) {
        m_otherVoices = m_voiceMenu->addMenu(QStringLiteral("Outras vozes"));
        m_otherVoices->setObjectName(QStringLiteral("readAloudOtherVoices"));
        for (const auto &[base, voices] : std::as_const(variations)) {
            // One voice varied: its variations straight under "Outras vozes".
            QMenu *menu = variations.size() == 1 ? m_otherVoices : m_otherVoices->addMenu(mnemonicFree(base));
            for (const auto &[text, name] : voices)
                add(menu, text, name);
        }
    }
    m_voiceMenu->setEnabled(!m_voiceGroup->actions().isEmpty());
    markVoice();
}

void ReadAloudControls::markVoice()
{
    // The chosen voice when the engine has it, otherwise the one in use.
    const QList<QAction *> actions = m_voiceGroup->actions();
    const QString wanted = m_preferences.voiceName();
    const bool known = std::any_of(actions.cbegin(), actions.cend(),
                                   [&](const QAction *action) { return action->data().toString() == wanted; });
    // When the saved voice is not in the menu, the mark shows the voice the reading fell back to;
    // without a reading no name is looked for.
    const QString current = known ? wanted : m_reading ? m_reading->voice().name : QString();
    for (QAction *action : actions)
        action->setChecked(action->data().toString() == current);
}

void ReadAloudControls::markSpeed()
{
    // Compared loosely because the rates are doubles. A pace that is not in the menu, such as 1.1,
    // leaves no entry checked.
    for (QAction *action : m_speedGroup->actions())
        action->setChecked(qFuzzyCompare(action->data().toDouble(), m_preferences.speechRate()));
}

} // namespace velira
