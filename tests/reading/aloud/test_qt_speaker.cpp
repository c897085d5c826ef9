// The platform's speech engine through Qt: it can be made and asked for its
// voices. Nothing is said aloud here.
#include "screens/reading/aloud/qt_speaker.h"
#include "screens/reading/aloud/speech_engine.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QTextToSpeech>

#include <cmath>

using namespace velira;

namespace {

// An engine whose listing of voices goes on until the test lets it end.
class SlowEngine : public SpeechEngine
{
public:
    SlowEngine(std::shared_ptr<QSemaphore> begun, std::shared_ptr<QSemaphore> gate)
        : m_begun(std::move(begun))
        , m_gate(std::move(gate))
    {
    }

    void start() override
    {
        m_begun->release();
        m_gate->acquire();
        Q_EMIT started(QString(), {}, {});
    }

private:
    std::shared_ptr<QSemaphore> m_begun;
    std::shared_ptr<QSemaphore> m_gate;
};

// A speaker let go while its engine is still listing voices; releasing
// the gate it returns ends the listing. Null when the listing never began.
std::shared_ptr<QSemaphore> speakerLetGoWhileListing()
{
    auto begun = std::make_shared<QSemaphore>();
    auto gate = std::make_shared<QSemaphore>();
    auto *speaker = new QtSpeaker([=] { return new SlowEngine(begun, gate); });
    speaker->prepare();
    if (!begun->tryAcquire(1, 10000))
        return nullptr;
    delete speaker;
    return gate;
}

} // namespace

class TestQtSpeaker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void engineRate_data()
    {
        QTest::addColumn<double>("pace");
        QTest::addColumn<double>("rate");
        QTest::newRow("normal") << 1.0 << 0.0;
        QTest::newRow("twice as fast") << 2.0 << 1.0;
        QTest::newRow("half as fast") << 0.5 << -1.0;
        QTest::newRow("1.5x") << 1.5 << std::log2(1.5);
        QTest::newRow("0.75x") << 0.75 << std::log2(0.75);
        QTest::newRow("beyond the engine") << 4.0 << 1.0;
        QTest::newRow("nonsense") << 0.0 << 0.0;
    }

    void engineRate()
    {
        QFETCH(double, pace);
        QFETCH(double, rate);
        QCOMPARE(QtSpeaker::engineRate(pace), rate);
    }

    // Let go while the voices are still being listed: nobody waits for the
    // listing, and the speech thread is held by the application, which lets
    // it go once it ends.
    void letGoWhileListing()
    {
        const auto gate = speakerLetGoWhileListing();
        QVERIFY(gate);
        const auto opened = qScopeGuard([gate] { gate->release(); }); // however the test leaves
        QVERIFY(QCoreApplication::instance()->findChild<QObject *>(QStringLiteral("speech")));
        gate->release();
        QTRY_VERIFY(!QCoreApplication::instance()->findChild<QObject *>(QStringLiteral("speech")));
    }

    // The application's end while an engine never answers: it waits a
    // little, then ends anyway instead of hanging on the engine.
    void applicationEndDoesNotHangOnTheEngine()
    {
        QCOMPARE(QtSpeaker::endWait, std::chrono::milliseconds(2000));
        const auto gate = speakerLetGoWhileListing();
        QVERIFY(gate);
        const auto opened = qScopeGuard([gate] { gate->release(); }); // however the test leaves
        QObject *held = QCoreApplication::instance()->findChild<QObject *>(QStringLiteral("speech"));
        QVERIFY(held);
        delete held; // as the application's end does with what it owns
        QVERIFY(!QCoreApplication::instance()->findChild<QObject *>(QStringLiteral("speech")));
        gate->release(); // the thread, left to the process, ends here
    }

    void createsAndListsWithoutCrashing()
    {
        const QStringList engines = QTextToSpeech::availableEngines();
        QtSpeaker speaker;
        QCOMPARE(speaker.hasEngine(), !engines.isEmpty());
        QVERIFY(!speaker.isReady());
        QSignalSpy ready(&speaker, &Speaker::ready);
        speaker.prepare();
        // speech-dispatcher lists thousands of espeak-ng voices, byte by byte;
        // a daemon left busy or hung by an earlier run may never answer.
        if (!speaker.isReady() && !ready.wait(60000))
            QSKIP("The speech engine was made but did not list its voices within 60 s (speech-dispatcher "
                  "busy or "
                  "hung); only its creation was checked.");
        QVERIFY(speaker.isReady());
        if (engines.isEmpty() || !speaker.hasEngine()) {
            QVERIFY(!speaker.hasEngine());
            QVERIFY(speaker.voices(QLocale::Portuguese).isEmpty());
            QSKIP("This platform offers no working text-to-speech engine (on Debian: "
                  "qt6-speech-speechd-plugin and "
                  "speech-dispatcher); only the fallback was checked.");
        }
        QVERIFY2(engines.contains(speaker.engine()), qPrintable(speaker.engine()));
        const QList<SpeakerVoice> voices = speaker.voices(QLocale::Portuguese);
        for (const SpeakerVoice &voice : voices) {
            QCOMPARE(voice.locale.language(), QLocale::Portuguese);
        }
        qInfo("engine %s, %d Portuguese voices", qPrintable(speaker.engine()), int(voices.size()));
    }
};

QTEST_GUILESS_MAIN(TestQtSpeaker)
#include "test_qt_speaker.moc"
