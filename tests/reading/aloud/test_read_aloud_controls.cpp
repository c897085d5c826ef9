// The read-aloud buttons of the reader, clicked and keyed with a recording
// speaker behind them.
#include "recording_speaker.h"
#include "screens/reading/aloud/read_aloud.h"
#include "screens/reading/aloud/read_aloud_controls.h"
#include "screens/reading/aloud/voice_label.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/view/reader_preferences.h"
#include "spoken_book.h"
#include "ui/buttons.h"

#include <QMenu>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace velira;

// Test table columns keep their values in a QVariant, so the type used in addColumn<VoiceLabel>
// and QFETCH has to be known to Qt's meta-type system. The macro specialises a Qt template, which
// is why it stands at file scope, outside any namespace, and takes the qualified name.
Q_DECLARE_METATYPE(velira::VoiceLabel)

namespace {

// Wires a book, a recording speaker, preferences, the buttons and the reading together the way the
// tests need them. Member order matters: destruction runs backwards, so reading goes first, while
// the speaker and preferences it was built on still exist. The window comes after it and takes
// along controls, a raw pointer because the window is its parent.
struct Controls
{
    std::shared_ptr<OpenBook> book = std::make_shared<OpenBook>();
    RecordingSpeaker speaker;
    ReaderPreferences preferences;
    QWidget window;
    ReadAloudControls *controls = nullptr;
    std::unique_ptr<ReadAloud> reading;

    // With no arguments there is an engine and the speaker's own default voices; an empty voice
    // list means "leave the defaults", so it can't be used to ask for no voices at all.
    explicit Controls(bool engine = true, QList<SpeakerVoice> voices = {})
    {
        SpokenBook spoken;
        spoken.pages = { { u"Primeira frase do livro. Segunda frase."_qs }, { u"Outra página."_qs } };
        book->open(spoken.bytes());
        // The speaker is set up before ReadAloud is constructed on it. A test that changes the
        // engine, its voices or its started flag later builds a new ReadAloud, as
        // unavailableSaysWhy and whileTheEngineStarts do.
        speaker.engine = engine;
        if (!voices.isEmpty())
            speaker.installed = std::move(voices);
        controls = new ReadAloudControls(preferences, &window);
        controls->addShortcuts(&window);
        reading = std::make_unique<ReadAloud>(speaker, preferences);
        reading->setBook(book);
        // The callback stands in for the view and gives the place to read from. Pages count from
        // zero, so page 1 is the second one and play begins with "Outra página.", which also shows
        // that reading doesn't simply start at the top of the book.
        controls->setReading(reading.get(), [] { return std::pair<int, qreal>(1, 0); });
        // Without a shown window isVisible() would be false for its children too, and the checks
        // on the stop button and the menu would mean nothing.
        window.show();
    }

    // Reading aloud found the sentence it looks for (off this thread).
    bool settled() const
    {
        // Runs the event loop while waiting, so results from the other thread can be delivered. It
        // gives up after ten seconds and returns false, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([this] { return !reading->isSeeking(); }, 10000);
    }

    // Compares the whole text and looks through this menu's own entries, not those of submenus;
    // for a voice variation the caller has to pass the inner menu. The first match wins, and
    // without one the result is null.
    QAction *action(QMenu *menu, const QString &text) const
    {
        for (QAction *each : menu->actions()) {
            if (each->text() == text) {
                return each;
            }
        }
        return nullptr;
    }
};

} // namespace

// Each slot builds its own fixture, so no choice of speed, voice or place is handed on through
// these objects to the next. Slots ending in _data fill a table, and the slot of the same name
// then runs once per row. Checks go through the widgets on one side and through what the speaker
// recorded on the other, so a button that looks right but drives nothing still fails.
class TestReadAloudControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The click count picks the state: 0 leaves it stopped, 1 speaks, 2 pauses. Tooltip and name
    // say what the next click will do, not the current state, so the speaking row expects
    // "Pausar".
    void followTheReading_data()
    {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<QString>("tooltip");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("stopShown");
        QTest::newRow("stopped") << 0 << u"Ler em voz alta (Ctrl+Shift+U)"_qs << u"Ler em voz alta"_qs
                                 << false;
        QTest::newRow("speaking") << 1 << u"Pausar a leitura (Ctrl+Shift+U)"_qs << u"Pausar a leitura"_qs
                                  << true;
        QTest::newRow("paused") << 2 << u"Continuar a leitura (Ctrl+Shift+U)"_qs << u"Continuar a leitura"_qs
                                << true;
    }

    void followTheReading()
    {
        QFETCH(int, clicks);
        QFETCH(QString, tooltip);
        QFETCH(QString, name);
        QFETCH(bool, stopShown);
        Controls controls;
        QToolButton *play = controls.controls->playButton();
        for (int i = 0; i < clicks; ++i) {
            // The sentence is looked for off this thread, so each click waits for that search to
            // end; otherwise the next click or the checks below could meet a half-started reading.
            QTest::mouseClick(play, Qt::LeftButton);
            QVERIFY(controls.settled());
        }
        QVERIFY(play->isEnabled());
        QCOMPARE(play->toolTip(), tooltip);
        QCOMPARE(play->accessibleName(), name);
        QCOMPARE(controls.controls->stopButton()->isVisible(), stopShown);
        QCOMPARE(controls.controls->stopButton()->toolTip(), u"Parar a leitura (Ctrl+Shift+S)"_qs);
        QCOMPARE(controls.controls->stopButton()->accessibleName(), u"Parar a leitura"_qs);
        // The paused row expects the same single sentence as the speaking row: pausing must not
        // say it again. The comparison retries because the text may reach the speaker a little
        // later.
        if (clicks > 0) {
            // From the place the view gives: the second page.
            QTRY_COMPARE(controls.speaker.said, QStringList { u"Outra página."_qs });
        }
    }

    void keys()
    {
        Controls controls;
        // Shortcuts of a window fire while that window is active, so the test waits for activation
        // before it sends any key.
        controls.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&controls.window));
        QTest::keyClick(&controls.window, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(controls.settled());
        QCOMPARE(controls.reading->state(), ReadAloud::State::Speaking);
        // The same key toggles: the first press started the reading, this one pauses it.
        QTest::keyClick(&controls.window, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(controls.reading->state(), ReadAloud::State::Paused);
        QTest::keyClick(&controls.window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(controls.reading->state(), ReadAloud::State::Stopped);
        // The recorder notes other calls as well, so the filter keeps those beginning with say,
        // pause or stop. What remains has to be in exactly this order, with one say.
        QCOMPARE(controls.speaker.calls.filter(QRegularExpression(u"^(say|pause|stop)"_qs)),
                 (QStringList { u"say:Outra página."_qs, "pause", "stop" }));
    }

    void stopButton()
    {
        Controls controls;
        QTest::mouseClick(controls.controls->playButton(), Qt::LeftButton);
        // Comes straight after the play click, with no wait for the search to settle, so stopping
        // has to work while the first sentence may still be sought.
        QTest::mouseClick(controls.controls->stopButton(), Qt::LeftButton);
        QCOMPARE(controls.reading->state(), ReadAloud::State::Stopped);
        QVERIFY(!controls.controls->stopButton()->isVisible());
    }

    void unavailableSaysWhy_data()
    {
        QTest::addColumn<bool>("engine");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no engine")
            << false
            << u"Leitura em voz alta indisponível: nenhum mecanismo de voz foi encontrado "
               "neste computador."_qs;
        QTest::newRow("engine without Portuguese")
            << true
            << u"Leitura em voz alta indisponível: nenhuma voz em português está instalada neste computador."_qs;
    }

    void unavailableSaysWhy()
    {
        QFETCH(bool, engine);
        QFETCH(QString, reason);
        Controls controls(engine);
        // The engine row swaps in an English voice alone. The assignment destroys the reading the
        // controls were given, so they need the new one before they are used again. It has no book
        // and an empty place callback, yet the expected reason is the missing voice: that takes
        // precedence over the missing book.
        if (engine) {
            controls.speaker.installed = { { u"English"_qs, QLocale(QLocale::English) } };
            controls.reading = std::make_unique<ReadAloud>(controls.speaker, controls.preferences);
            controls.controls->setReading(controls.reading.get(), {});
        }
        QToolButton *play = controls.controls->playButton();
        QVERIFY(!play->isEnabled());
        QCOMPARE(play->toolTip(), reason);
        QCOMPARE(play->accessibleDescription(), reason);
        QVERIFY(!controls.controls->optionsButton()->isEnabled());
        QCOMPARE(controls.controls->optionsButton()->toolTip(), reason);
        QTest::keyClick(&controls.window, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(controls.speaker.said.isEmpty());
    }

    void whileTheEngineStarts()
    {
        Controls controls;
        // The flag is lowered before the new ReadAloud is made, so that reading meets an engine
        // that is still starting.
        controls.speaker.started = false;
        controls.reading = std::make_unique<ReadAloud>(controls.speaker, controls.preferences);
        controls.reading->setBook(controls.book);
        // This callback gives page 0, so the first sentence of the book is expected at the end
        // instead of the second page.
        controls.controls->setReading(controls.reading.get(), [] { return std::pair<int, qreal>(0, 0); });
        QToolButton *play = controls.controls->playButton();
        QVERIFY(play->isEnabled());
        // Play stays clickable while the engine starts. The click is remembered: the button turns
        // busy and disabled, and once the engine is up the reading goes on without a second click.
        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(!play->isEnabled());
        QVERIFY(isButtonBusy(play));
        QCOMPARE(play->toolTip(), u"Preparando as vozes do computador…"_qs);
        // The button checks that follow don't wait, so they rely on start() having taken effect by
        // the time it returns. Only the spoken text is retried, since finding it goes through the
        // search.
        controls.speaker.start();
        QVERIFY(play->isEnabled());
        QVERIFY(!isButtonBusy(play));
        QCOMPARE(play->toolTip(), u"Pausar a leitura (Ctrl+Shift+U)"_qs);
        QTRY_COMPARE(controls.speaker.said, QStringList { u"Primeira frase do livro."_qs });
    }

    void noBookYet()
    {
        // No setReading call at all: the buttons have to come up disabled, with a reason, from the
        // constructor alone.
        RecordingSpeaker speaker;
        ReaderPreferences preferences;
        ReadAloudControls controls(preferences);
        QVERIFY(!controls.playButton()->isEnabled());
        QCOMPARE(controls.playButton()->toolTip(), u"Leitura em voz alta indisponível até o livro abrir."_qs);
    }

    void speedMenu_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<double>("rate");
        // Labels use the decimal comma and drop trailing zeros, so 0.75 reads "0,75×" and 1.5
        // reads "1,5×".
        QTest::newRow("slower") << u"0,75×"_qs << 0.75;
        QTest::newRow("faster") << u"1,25×"_qs << 1.25;
        QTest::newRow("fastest") << u"1,5×"_qs << 1.5;
    }

    void speedMenu()
    {
        QFETCH(QString, entry);
        QFETCH(double, rate);
        Controls controls;
        QMenu *menu = controls.controls->optionsMenu();
        QVERIFY(controls.action(menu, u"1×"_qs)->isChecked());
        // One trigger has to reach three places: the stored preference, the speaker, and the check
        // mark, which moves away from "1×".
        controls.action(menu, entry)->trigger();
        QCOMPARE(controls.preferences.speechRate(), rate);
        QCOMPARE(controls.speaker.rate, rate);
        QVERIFY(controls.action(menu, entry)->isChecked());
        QVERIFY(!controls.action(menu, u"1×"_qs)->isChecked());
    }

    void optionsButtonOpensTheMenu()
    {
        Controls controls;
        // The click has to return with the menu still open. A menu run in a blocking loop of its
        // own would hold this line, and the visibility check would come too late.
        QTest::mouseClick(controls.controls->optionsButton(), Qt::LeftButton);
        QVERIFY(controls.controls->optionsMenu()->isVisible());
        controls.controls->optionsMenu()->close();
    }

    // Engines name voices for programmers; the menu names them for readers.
    void voiceLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<VoiceLabel>("label");
        // Names the language but no country. In the rows using it the country has to be read from
        // the voice name, which is how "Portuguese (Portugal)" becomes "Português de Portugal".
        const QLocale pt(QLocale::Portuguese);
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        const QLocale portugal(QLocale::Portuguese, QLocale::Portugal);
        QTest::newRow("espeak-ng, Brazil") << u"Portuguese (Brazil)"_qs << pt << VoiceLabel { u"Português do Brasil"_qs, {} };
        QTest::newRow("espeak-ng, Portugal") << u"Portuguese (Portugal)"_qs << pt
                                             << VoiceLabel { u"Português de Portugal"_qs, {} };
        // The part after the plus sign becomes the label and the voice before it becomes
        // variantOf. In a plain voice variantOf stays empty.
        QTest::newRow("a variation") << u"Portuguese (Brazil)+Demonic"_qs << pt
                                     << VoiceLabel { u"Demonic"_qs, u"Português do Brasil"_qs };
        // Underscores turn into spaces and the first letter is raised: female_whisper becomes
        // "Female whisper".
        QTest::newRow("a variation in lower case") << u"Portuguese (Portugal)+female_whisper"_qs << pt
                                                   << VoiceLabel { u"Female whisper"_qs, u"Português de Portugal"_qs };
        // Vendor, "Desktop" and language fall away, leaving the given name with the country in
        // Portuguese. The missing space before the bracket is part of the case.
        QTest::newRow("Windows, desktop") << u"Microsoft Maria Desktop - Portuguese(Brazil)"_qs << brazil
                                          << VoiceLabel { u"Maria (Brasil)"_qs, {} };
        QTest::newRow("Windows, natural") << u"Microsoft Francisca Online (Natural) - Portuguese (Brazil)"_qs
                                          << brazil << VoiceLabel { u"Francisca (Brasil)"_qs, {} };
        // The name holds no country here, so "Portugal" can only come from the locale.
        QTest::newRow("Windows, country from the locale") << u"Microsoft Helia"_qs << portugal
                                                          << VoiceLabel { u"Helia (Portugal)"_qs, {} };
        QTest::newRow("a name of its own") << u"Letícia"_qs << brazil << VoiceLabel { u"Letícia"_qs, {} };
    }

    void voiceLabels()
    {
        QFETCH(QString, name);
        QFETCH(QLocale, locale);
        QFETCH(VoiceLabel, label);
        const VoiceLabel made = voiceLabel({ name, locale });
        QCOMPARE(made.text, label.text);
        QCOMPARE(made.variantOf, label.variantOf);
    }

    // The voices by their readable names, Brazilian ones first; the
    // engine's variations of each under "Outras vozes", chosen by the
    // engine's own name.
    void voiceMenuPutsVariationsApart()
    {
        const QLocale pt(QLocale::Portuguese);
        // Portugal is listed ahead of Brazil on purpose, so the order checked below can't come
        // from the engine's list. The English voice must not show up in the menu.
        Controls controls(true,
                          { { u"English (America)"_qs, QLocale(QLocale::English) },
                            { u"Portuguese (Portugal)"_qs, pt },
                            { u"Portuguese (Portugal)+Adam"_qs, pt },
                            { u"Portuguese (Brazil)"_qs, pt },
                            { u"Portuguese (Brazil)+Adam"_qs, pt },
                            { u"Portuguese (Brazil)+Mr_Serious"_qs, pt } });
        auto *voices = controls.controls->optionsMenu()->findChild<QMenu *>(u"readAloudVoices"_qs);
        QVERIFY(voices);
        QStringList names;
        for (QAction *action : voices->actions())
            names.append(action->text());
        QCOMPARE(names, (QStringList { u"Português do Brasil"_qs, u"Português de Portugal"_qs, u"Outras vozes"_qs }));
        QVERIFY(controls.action(voices, u"Português do Brasil"_qs)->isChecked());
        // menu() is null for an ordinary entry, so the check after it proves that the last entry
        // opens a submenu.
        QMenu *others = voices->actions().constLast()->menu();
        QVERIFY(others);
        QStringList groups;
        for (QAction *action : others->actions())
            groups.append(action->text());
        QCOMPARE(groups, (QStringList { u"Português do Brasil"_qs, u"Português de Portugal"_qs }));
        QMenu *brazilian = others->actions().constFirst()->menu();
        QStringList variations;
        for (QAction *action : brazilian->actions())
            variations.append(action->text());
        QCOMPARE(variations, (QStringList { u"Adam"_qs, u"Mr Serious"_qs }));
        controls.action(brazilian, u"Mr Serious"_qs)->trigger();
        // The menu shows "Mr Serious", but the preference and the speaker get the engine's own
        // name, underscore included; the label couldn't be used to find the voice again.
        QCOMPARE(controls.preferences.voiceName(), u"Portuguese (Brazil)+Mr_Serious"_qs);
        QCOMPARE(controls.speaker.voice, u"Portuguese (Brazil)+Mr_Serious"_qs);
        QVERIFY(controls.action(brazilian, u"Mr Serious"_qs)->isChecked());
        // The check mark is shared between the top menu and the nested one: choosing a variation
        // clears the plain voice.
        QVERIFY(!controls.action(voices, u"Português do Brasil"_qs)->isChecked());
    }

    void voiceMenu()
    {
        Controls controls;
        auto *voices = controls.controls->optionsMenu()->findChild<QMenu *>(u"readAloudVoices"_qs);
        QVERIFY(voices);
        QStringList names;
        for (QAction *action : voices->actions()) {
            names.append(action->text());
        }
        // Exactly the two default voices of the recorder, so no "Outras vozes" entry may appear
        // here.
        QCOMPARE(names, (QStringList { "Brasil", "Portugal" }));
        QVERIFY(controls.action(voices, u"Brasil"_qs)->isChecked());
        controls.action(voices, u"Portugal"_qs)->trigger();
        QCOMPARE(controls.preferences.voiceName(), u"Portugal"_qs);
        QCOMPARE(controls.speaker.voice, u"Portugal"_qs);
        QVERIFY(controls.action(voices, u"Portugal"_qs)->isChecked());
        QVERIFY(!controls.action(voices, u"Brasil"_qs)->isChecked());
    }
};

// Widgets need a full application object, which this main creates. The moc include below it is
// needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestReadAloudControls)
#include "test_read_aloud_controls.moc"
