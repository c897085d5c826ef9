// Reading a book aloud: the controller against a recording speaker and a
// real PDF drawn at test time.
#include "recording_speaker.h"
#include "screens/reading/aloud/read_aloud.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/view/reader_preferences.h"
#include "spoken_book.h"

#include <QPdfDocument>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace velira;

namespace {

// Four pages: a sentence runs from the first onto the second, the third is
// blank. Sentences in order: s0 to s7.
const QList<QStringList> bookPages {
    { u"O Sr. Almeida abriu a porta. A sala"_qs, u"estava escura. — Quem está aí? —"_qs,
      u"perguntou ele. Ninguém respondeu. O"_qs },
    { u"vento soprava forte. A Dra. Lúcia"_qs, u"chegou às 3,5 horas. Fim."_qs },
    {},
    { u"Outro capítulo começa aqui."_qs }
};

const QStringList sentences { u"O Sr. Almeida abriu a porta."_qs,
                              u"A sala estava escura."_qs,
                              u"— Quem está aí? — perguntou ele."_qs,
                              u"Ninguém respondeu."_qs,
                              u"O vento soprava forte."_qs,
                              u"A Dra. Lúcia chegou às 3,5 horas."_qs,
                              u"Fim."_qs,
                              u"Outro capítulo começa aqui."_qs };

// Builds the entry the recording speaker writes for a spoken sentence, so say(6) is "say:Fim.".
// The index must be 0 to 7.
QString say(int sentence)
{
    return QStringLiteral("say:") + sentences.at(sentence);
}

// The book, the speaker, the run's preferences and the controller.
struct Reading
{
    // The order of these members matters: the controller is declared last and destroyed first,
    // while the speaker it may still have to stop exists.
    std::shared_ptr<OpenBook> book = std::make_shared<OpenBook>();
    RecordingSpeaker speaker;
    ReaderPreferences preferences;
    std::unique_ptr<ReadAloud> reading;

    explicit Reading(const QList<QStringList> &pages = bookPages)
    {
        SpokenBook spoken;
        spoken.pages = pages;
        book->open(spoken.bytes());
        // The constructor already sends the rate and the voice to the speaker, so the call log is
        // not empty when a test begins.
        reading = std::make_unique<ReadAloud>(speaker, preferences);
        reading->setBook(book);
    }

    // The controller has found what it looks for in the book (off this thread).
    bool settled() const
    {
        // Events run during the wait, which lets the result found on the other thread be
        // delivered. It gives false after ten seconds, so callers wrap it in QVERIFY.
        return QTest::qWaitFor([this] { return !reading->isSeeking(); }, 10000);
    }

    // What the speaker was asked to do, without the settings.
    QStringList actions() const
    {
        // Everything but "rate:" and "voice:" entries is kept in its order, so "prepare", "pause",
        // "resume" and "stop" count as actions next to the spoken sentences.
        QStringList out;
        for (const QString &call : speaker.calls) {
            if (!call.startsWith(u"rate:") && !call.startsWith(u"voice:")) {
                out.append(call);
            }
        }
        return out;
    }
};

} // namespace

// Tests build their own book and speaker, so nothing carries over from one to the next. The usual
// path is to start the controller, wait until it has settled, let the speaker finish a sentence,
// and compare the calls it recorded.
class TestReadAloud : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Checks the drawn book by itself, so that a failure here points to the PDF and not to the
    // controller. Pages count from 0, and the accented name shows that the letters survive drawing
    // and extraction.
    void theTestBookHasText()
    {
        Reading reading;
        QCOMPARE(reading.book->document()->pageCount(), 4);
        QVERIFY(reading.book->document()->getAllText(1).text().contains(u"Lúcia"));
    }

    // Steps: "finish" (the speaker ends what it says), "pause", "resume",
    // "stop", "move <page> <line>" (the reader went there by hand).
    void reading_data()
    {
        // Page and line say where the view's top is when reading starts; the line becomes a height
        // on the page through SpokenBook::lineTop.
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("line");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<ReadAloud::State>("state");

        // Five ends after s0 lead to s5. On the way s4 is said once and whole, although its first
        // word is on the page before the rest.
        QTest::newRow("in order, over the page turn")
            << 0 << 0 << QStringList { "finish", "finish", "finish", "finish", "finish" }
            << QStringList { say(0), say(1), say(2), say(3), say(4), say(5) } << ReadAloud::State::Speaking;
        // s4 began on the page before, so s5 is the first sentence that starts here. Page 2 is
        // blank and skipped. The third end finds nothing after s7, and reading stops by itself,
        // with no "stop" sent to the speaker.
        QTest::newRow("past a page without text to the end of the book")
            << 1 << 0 << QStringList { "finish", "finish", "finish" }
            << QStringList { say(5), say(6), say(7) } << ReadAloud::State::Stopped;
        QTest::newRow("from the first sentence at the top of the view")
            << 0 << 2 << QStringList { "finish" } << QStringList { say(3), say(4) }
            << ReadAloud::State::Speaking;
        QTest::newRow("from a view below the page's last sentence")
            << 1 << 2 << QStringList {} << QStringList { say(7) } << ReadAloud::State::Speaking;
        // Resuming continues the same sentence: there is no second entry for s0, and its end leads
        // on to s1.
        QTest::newRow("pause and resume")
            << 0 << 0 << QStringList { "pause", "resume", "finish" }
            << QStringList { say(0), "pause", "resume", say(1) } << ReadAloud::State::Speaking;
        QTest::newRow("paused") << 0 << 0 << QStringList { "pause" } << QStringList { say(0), "pause" }
                                << ReadAloud::State::Paused;
        QTest::newRow("moved by hand: the next sentence is there")
            << 0 << 0 << QStringList { "move 1 1", "finish", "finish" }
            << QStringList { say(0), say(6), say(7) } << ReadAloud::State::Speaking;
        // A paused sentence is given up after a move: the speaker is stopped, and resuming says s7
        // from the new place instead of the rest of s0.
        QTest::newRow("moved by hand while paused")
            << 0 << 0 << QStringList { "pause", "move 3 0", "resume" }
            << QStringList { say(0), "pause", "stop", say(7) } << ReadAloud::State::Speaking;
        // After a stop, neither the speaker's late end nor a resume starts anything again.
        QTest::newRow("stopped, a late end changes nothing")
            << 0 << 0 << QStringList { "stop", "finish", "resume" } << QStringList { say(0), "stop" }
            << ReadAloud::State::Stopped;
    }

    void reading()
    {
        QFETCH(int, page);
        QFETCH(int, line);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, calls);
        QFETCH(ReadAloud::State, state);
        Reading reading;
        reading.reading->start(page, SpokenBook::lineTop(line));
        // The first sentence is looked up on another thread; a step taken before that ends would
        // meet a controller with nothing said yet.
        QVERIFY(reading.settled());
        for (const QString &step : std::as_const(steps)) {
            // "move 1 1" splits into the word, the page and the line. A word not listed below is
            // passed over without an error, so a misspelt step would do nothing.
            const QStringList words = step.split(u' ');
            if (words[0] == u"finish") {
                reading.speaker.finish();
            } else if (words[0] == u"pause") {
                reading.reading->pause();
            } else if (words[0] == u"resume") {
                reading.reading->resume();
            } else if (words[0] == u"stop") {
                reading.reading->stop();
            } else if (words[0] == u"move") {
                reading.reading->moveTo(words[1].toInt(), SpokenBook::lineTop(words[2].toInt()));
            }
            // A finish or a move can start a new search, and the next step must not overtake it.
            QVERIFY(reading.settled());
        }
        QCOMPARE(reading.actions(), calls);
        QCOMPARE(reading.reading->state(), state);
        if (state == ReadAloud::State::Stopped) {
            QVERIFY(reading.reading->marks().isEmpty());
            QVERIFY(reading.reading->sentenceText().isEmpty());
        } else {
            // While speaking or paused, the text on offer is the last sentence said; pauses and
            // stops are filtered out first. Rows that do not end in Stopped need at least one
            // "say:" entry, or there is no last one to take.
            const QStringList said = calls.filter(QRegularExpression(u"^say:"_qs));
            QCOMPARE(u"say:"_qs + reading.reading->sentenceText(), said.constLast());
        }
    }

    // The sentence being said is marked line by line on its pages.
    void marks_data()
    {
        // The sentence's index is also the number of sentences that must end before it is said.
        QTest::addColumn<int>("sentence");
        QTest::addColumn<QList<int>>("pages"); // page of each marked line
        QTest::addColumn<QList<int>>("lines");
        QTest::newRow("one line") << 0 << QList<int> { 0 } << QList<int> { 0 };
        QTest::newRow("over a line break") << 1 << QList<int> { 0, 0 } << QList<int> { 0, 1 };
        QTest::newRow("over a page turn") << 4 << QList<int> { 0, 1 } << QList<int> { 2, 0 };
    }

    void marks()
    {
        QFETCH(int, sentence);
        QFETCH(QList<int>, pages);
        QFETCH(QList<int>, lines);
        Reading reading;
        // Attached before the start, so that the first sentence is counted too.
        QSignalSpy changed(reading.reading.get(), &ReadAloud::sentenceChanged);
        reading.reading->start(0);
        QVERIFY(reading.settled());
        for (int i = 0; i < sentence; ++i) {
            reading.speaker.finish();
            QVERIFY(reading.settled());
        }
        // One signal per sentence: for s4, the start and four ends make five.
        QCOMPARE(changed.count(), sentence + 1);
        QList<int> markedPages;
        QList<int> markedLines;
        for (const ReadAloud::Mark &mark : reading.reading->marks()) {
            for (const QRectF &rect : mark.rects) {
                markedPages.append(mark.page);
                // Turns a height back into a line number: a top near firstLine plus two steps
                // gives 2. Rounding absorbs the offset of the letters within their line, as long
                // as it is under half a step.
                markedLines.append(qRound((rect.top() - SpokenBook::firstLine) / SpokenBook::lineStep));
                // A rectangle as high as a whole line step would mean that neighbouring lines were
                // merged into one mark.
                QVERIFY2(rect.height() > 6 && rect.height() < SpokenBook::lineStep,
                         qPrintable(QDebug::toString(rect)));
                // One unit of slack is allowed at the left margin; on the right the mark must end
                // within the page.
                QVERIFY(rect.left() >= SpokenBook::left - 1 && rect.right() < SpokenBook::width);
            }
        }
        QCOMPARE(markedPages, pages);
        QCOMPARE(markedLines, lines);

        reading.reading->stop();
        QVERIFY(reading.reading->marks().isEmpty());
        // Stopping clears the marks and announces it, one signal more than the sentences made: six
        // for s4.
        QCOMPARE(changed.count(), sentence + 2);
    }

    void marksFollowTheWords()
    {
        // The second sentence starts mid-line, where the first one ends.
        Reading reading;
        reading.reading->start(0);
        QVERIFY(reading.settled());
        // Copied before the next sentence replaces the marks.
        const QRectF first = reading.reading->marks().constFirst().rects.constFirst();
        reading.speaker.finish();
        QVERIFY(reading.settled());
        const QRectF second = reading.reading->marks().constFirst().rects.constFirst();
        // Marks that covered whole lines would start at the same left edge and fail here.
        QVERIFY(second.left() > first.right());
        QCOMPARE(qRound(second.top()), qRound(first.top()));
    }

    void voices_data()
    {
        QTest::addColumn<QList<SpeakerVoice>>("installed");
        QTest::addColumn<QString>("preferred");
        // The Portuguese voices the controller lists, in the order it lists them, beside the one
        // it picks.
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("used");
        const SpeakerVoice english { u"English"_qs, QLocale(QLocale::English) };
        const SpeakerVoice portugal { u"Joana"_qs, QLocale(QLocale::Portuguese, QLocale::Portugal) };
        const SpeakerVoice brazil { u"Maria"_qs, QLocale(QLocale::Portuguese, QLocale::Brazil) };
        // espeak-ng through speech-dispatcher: "pt" for both, the country in the name.
        const SpeakerVoice namedPortugal { u"Portuguese (Portugal)"_qs, QLocale(QLocale::Portuguese) };
        // Both named voices carry the same locale, so only the text in brackets can tell Brazil
        // from Portugal.
        const SpeakerVoice namedBrazil { u"Portuguese (Brazil)+Alex"_qs, QLocale(QLocale::Portuguese) };

        // English is left out, and Maria comes before Joana although the engine lists her later.
        QTest::newRow("Brazilian first") << QList<SpeakerVoice> { english, portugal, brazil } << QString()
                                         << QStringList { "Maria", "Joana" } << u"Maria"_qs;
        QTest::newRow("the country told by the name")
            << QList<SpeakerVoice> { namedPortugal, namedBrazil } << QString()
            << QStringList { "Portuguese (Brazil)+Alex", "Portuguese (Portugal)" }
            << u"Portuguese (Brazil)+Alex"_qs;
        // The choice decides which voice is used but leaves the order of the list alone.
        QTest::newRow("the voice chosen in this run")
            << QList<SpeakerVoice> { brazil, portugal } << u"Joana"_qs << QStringList { "Maria", "Joana" }
            << u"Joana"_qs;
        // An unknown name is no error: the first voice offered takes its place.
        QTest::newRow("a chosen voice the engine lacks")
            << QList<SpeakerVoice> { brazil, portugal } << u"Ana"_qs << QStringList { "Maria", "Joana" }
            << u"Maria"_qs;
    }

    void voices()
    {
        QFETCH(QList<SpeakerVoice>, installed);
        QFETCH(QString, preferred);
        QFETCH(QStringList, offered);
        QFETCH(QString, used);
        RecordingSpeaker speaker;
        speaker.installed = installed;
        ReaderPreferences preferences;
        // Set before the controller exists, so this checks that it reads the stored choice when it
        // is built.
        preferences.setVoiceName(preferred);
        ReadAloud reading(speaker, preferences);
        QStringList names;
        for (const SpeakerVoice &voice : reading.voices()) {
            names.append(voice.name);
        }
        QCOMPARE(names, offered);
        QCOMPARE(reading.voice().name, used);
        // The speaker itself must have received the voice; the controller naming it would not be
        // enough.
        QCOMPARE(speaker.voice, used);
    }

    void choicesOfTheRunArePassedOn()
    {
        RecordingSpeaker speaker;
        ReaderPreferences preferences;
        ReadAloud reading(speaker, preferences);
        // This speaker is ready from the beginning, so both settings arrive during construction,
        // the rate first.
        QCOMPARE(speaker.calls, (QStringList { "rate:1", "voice:Brasil" }));
        preferences.setSpeechRate(1.25);
        preferences.setVoiceName(u"Portugal"_qs);
        preferences.setSpeechRate(0.75);
        // A change passes on only its own setting: three changes add three entries, and the voice
        // is not repeated after the last rate.
        QCOMPARE(speaker.calls,
                 (QStringList { "rate:1", "voice:Brasil", "rate:1.25", "voice:Portugal", "rate:0.75" }));
        QCOMPARE(reading.voice().name, u"Portugal"_qs);
    }

    void unavailable_data()
    {
        QTest::addColumn<bool>("engine");
        QTest::addColumn<QList<SpeakerVoice>>("installed");
        QTest::addColumn<QString>("reason");
        const QList<SpeakerVoice> english { { u"English"_qs, QLocale(QLocale::English) } };
        // This row lacks a Portuguese voice as well, which shows that the missing engine is the
        // reason given first.
        QTest::newRow("no engine")
            << false << english
            << u"Leitura em voz alta indisponível: nenhum mecanismo de voz foi encontrado "
               "neste computador."_qs;
        QTest::newRow("no Portuguese voice")
            << true << english
            << u"Leitura em voz alta indisponível: nenhuma voz em português está instalada neste computador."_qs;
    }

    void unavailable()
    {
        QFETCH(bool, engine);
        QFETCH(QList<SpeakerVoice>, installed);
        QFETCH(QString, reason);
        Reading reading;
        // The controller inside Reading was built with the default voices. The second one is made
        // after these changes, so it is the one that meets them.
        reading.speaker.engine = engine;
        reading.speaker.installed = installed;
        ReadAloud controller(reading.speaker, reading.preferences);
        controller.setBook(reading.book);
        QCOMPARE(controller.state(), ReadAloud::State::Unavailable);
        QCOMPARE(controller.unavailableReason(), reason);
        // Both ways of starting are tried; neither may leave Unavailable or make the speaker talk.
        controller.toggle(0);
        controller.start(0);
        QCOMPARE(controller.state(), ReadAloud::State::Unavailable);
        QVERIFY(reading.speaker.said.size() == 0);
    }

    // The engine starts when reading is first asked for, and reading goes on from there.
    void startingTheEngine_data()
    {
        QTest::addColumn<QList<SpeakerVoice>>("installed");
        QTest::addColumn<ReadAloud::State>("state");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("calls");
        // The settings reach the speaker before the first sentence, so nothing is said in a wrong
        // voice or pace.
        QTest::newRow("with Portuguese voices")
            << RecordingSpeaker().installed << ReadAloud::State::Speaking << QString()
            << QStringList { "prepare", "rate:1", "voice:Brasil", say(0) };
        // Without a usable voice the rate is not sent either; "prepare" stays the only call.
        QTest::newRow("without")
            << QList<SpeakerVoice> { { u"English"_qs, QLocale(QLocale::English) } }
            << ReadAloud::State::Unavailable
            << u"Leitura em voz alta indisponível: nenhuma voz em português está instalada neste computador."_qs
            << QStringList { "prepare" };
    }

    void startingTheEngine()
    {
        QFETCH(QList<SpeakerVoice>, installed);
        QFETCH(ReadAloud::State, state);
        QFETCH(QString, reason);
        QFETCH(QStringList, calls);
        Reading reading;
        // The first controller has to go before the log is cleared, or it would answer the same
        // speaker and add its own calls.
        reading.reading.reset();
        reading.speaker.calls.clear();
        // From here on the speaker behaves like one whose engine has not been started yet.
        reading.speaker.started = false;
        reading.speaker.installed = installed;
        ReadAloud controller(reading.speaker, reading.preferences);
        controller.setBook(reading.book);
        // Having a book is not enough to start the engine: the state is still Stopped and the
        // speaker has heard nothing.
        QCOMPARE(controller.state(), ReadAloud::State::Stopped);
        QVERIFY(controller.unavailableReason().isEmpty());
        QVERIFY(reading.speaker.calls.isEmpty());

        QSignalSpy states(&controller, &ReadAloud::stateChanged);
        controller.start(0);
        controller.toggle(0); // pressed again while it starts: nothing more
        QCOMPARE(controller.state(), ReadAloud::State::Preparing);
        // The reason text also serves as the progress message while the engine starts.
        QCOMPARE(controller.unavailableReason(), u"Preparando as vozes do computador…"_qs);
        QCOMPARE(reading.speaker.calls, QStringList { "prepare" });

        // Stands for the engine becoming ready. The start asked for earlier must now go on without
        // a second request.
        reading.speaker.start();
        QVERIFY(QTest::qWaitFor([&] { return !controller.isSeeking(); }, 10000));
        QCOMPARE(controller.state(), state);
        QCOMPARE(controller.unavailableReason(), reason);
        QCOMPARE(reading.speaker.calls, calls);
        // Only the first and the last change are checked, so further changes in between are
        // allowed.
        QCOMPARE(states.first().first().value<ReadAloud::State>(), ReadAloud::State::Preparing);
        QCOMPARE(states.last().first().value<ReadAloud::State>(), state);
    }

    // The book's text is taken from the engine off this thread: with the
    // engine busy elsewhere, starting returns at once, and the first
    // sentence is said once the engine is free.
    void textTakenOffThisThread()
    {
        Reading reading;
        {
            // Holding the engine's lock keeps the book's text out of reach until the block ends,
            // which makes the order of events certain.
            const QMutexLocker busy(&reading.book->engine());
            reading.reading->start(0);
            // Gives a result that had arrived anyway the chance to be delivered, so the empty list
            // of actions below means something.
            QCoreApplication::processEvents();
            QVERIFY(reading.reading->isSeeking());
            // The state tells what was asked for: it is Speaking although the first sentence has
            // not been found yet.
            QCOMPARE(reading.reading->state(), ReadAloud::State::Speaking);
            QVERIFY(reading.actions().isEmpty());
        }
        QVERIFY(reading.settled());
        QCOMPARE(reading.actions(), QStringList { say(0) });
    }

    // A book of pictures only (scans): reading aloud says why it cannot
    // read it, wherever it was started, and a book with text is read again.
    void withoutTextSaysWhy_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("from the first page") << 0;
        QTest::newRow("from the middle") << 2;
    }

    void withoutTextSaysWhy()
    {
        QFETCH(int, page);
        // Four pages without a single line, as a scanned book would have.
        Reading reading(QList<QStringList>(4));
        // Starting in the middle must give the same answer as starting on page 0, so pages before
        // the start count as well.
        reading.reading->start(page);
        QVERIFY(reading.settled());
        QCOMPARE(reading.reading->state(), ReadAloud::State::Unavailable);
        QCOMPARE(reading.reading->unavailableReason(),
                 u"Leitura em voz alta indisponível: este livro não tem texto para ler, suas páginas são imagens."_qs);
        QVERIFY(reading.actions().isEmpty());

        // Serves only to supply a readable book; its own controller and speaker stay idle.
        Reading withText;
        reading.reading->setBook(withText.book);
        // The new book lifts the Unavailable state at once, before reading is started.
        QCOMPARE(reading.reading->state(), ReadAloud::State::Stopped);
        reading.reading->start(0);
        QVERIFY(reading.settled());
        QCOMPARE(reading.actions(), QStringList { say(0) });
    }

    // Text only before the place asked for: the end of the book, not a book without text.
    void nothingAfterThePlaceIsTheEnd()
    {
        Reading reading(QList<QStringList> { { u"Uma frase só."_qs }, {}, {} });
        // Pages 1 and 2 are blank, so nothing follows, but page 0 has a sentence. That makes it an
        // ordinary end, with the state Stopped and no reason shown.
        reading.reading->start(1);
        QVERIFY(reading.settled());
        QCOMPARE(reading.reading->state(), ReadAloud::State::Stopped);
        QVERIFY(reading.reading->unavailableReason().isEmpty());
    }

    void availableHasNoReason()
    {
        Reading reading;
        QCOMPARE(reading.reading->state(), ReadAloud::State::Stopped);
        QVERIFY(reading.reading->unavailableReason().isEmpty());
    }

    void engineFailsWhileSpeaking()
    {
        Reading reading;
        QSignalSpy states(reading.reading.get(), &ReadAloud::stateChanged);
        reading.reading->start(0);
        QVERIFY(reading.settled());
        // The engine's own message appears in brackets at the end of the reason.
        reading.speaker.fail(u"sem saída de áudio"_qs);
        QCOMPARE(reading.reading->state(), ReadAloud::State::Unavailable);
        QCOMPARE(
            reading.reading->unavailableReason(),
            u"Leitura em voz alta indisponível: o mecanismo de voz parou com um erro (sem saída de áudio)."_qs);
        QVERIFY(reading.reading->marks().isEmpty());
        // Two changes in all: Speaking at the start and Unavailable at the failure, with no
        // Stopped between them.
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.at(1).at(0).value<ReadAloud::State>(), ReadAloud::State::Unavailable);
    }

    void toggleIsPlayPauseResume()
    {
        Reading reading;
        // The page is where reading begins when stopped; the two later calls pause and resume the
        // sentence already begun.
        reading.reading->toggle(0);
        QVERIFY(reading.settled());
        QCOMPARE(reading.reading->state(), ReadAloud::State::Speaking);
        reading.reading->toggle(0);
        QCOMPARE(reading.reading->state(), ReadAloud::State::Paused);
        reading.reading->toggle(0);
        QCOMPARE(reading.reading->state(), ReadAloud::State::Speaking);
        QCOMPARE(reading.actions(), (QStringList { say(0), "pause", "resume" }));
    }

    void goingAwaySilencesTheSpeaker_data()
    {
        QTest::addColumn<bool>("speaking");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("while speaking") << true << QStringList { say(0), "stop" };
        QTest::newRow("while stopped") << false << QStringList {};
    }

    void goingAwaySilencesTheSpeaker()
    {
        QFETCH(bool, speaking);
        QFETCH(QStringList, calls);
        Reading reading;
        if (speaking) {
            reading.reading->start(0);
            QVERIFY(reading.settled());
        }
        // Destroying the controller must silence a speaker that is talking, and must send nothing
        // to one that is not.
        reading.reading.reset();
        QCOMPARE(reading.actions(), calls);
        // Its end arriving afterwards reaches nobody.
        reading.speaker.finish();
        // Had the end still reached a controller, s1 would have been added here.
        QCOMPARE(reading.actions(), calls);
    }

    void aNewDocumentStopsTheOldOne()
    {
        Reading reading;
        reading.reading->start(0);
        QVERIFY(reading.settled());
        // Taking the book away stops the sentence being said, hence the "stop" in the log.
        reading.reading->setBook(nullptr);
        QCOMPARE(reading.reading->state(), ReadAloud::State::Stopped);
        // With no book a start is ignored: no new sentence follows the "stop".
        reading.reading->start(0);
        QCOMPARE(reading.actions(), (QStringList { say(0), "stop" }));
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestReadAloud)
#include "test_read_aloud.moc"
