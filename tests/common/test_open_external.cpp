/*
 * Checks which addresses openExternal hands to a UrlOpener and which message the user then sees.
 * Each data row gets a fresh window with a MessageBar, built by init() and deleted by cleanup().
 * The opener is a coroutine that reports success, refuses or throws, so every outcome can be
 * produced on demand. The last test holds the reply back with a Gate, changes the page meanwhile,
 * and then checks whether the failure is still reported.
 */
#include "gate.h"
#include "screens/common/open_external.h"
#include "ui/message_bar.h"
#include "ui/page_stack.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <stdexcept>

using namespace velira;

namespace {

enum class Answer { Opened, Refused, Throws };

// Records what it was asked to open and answers as told.
struct RecordingOpener
{
    QList<QUrl> asked;
    Answer answer = Answer::Opened;

    // The lambda holds a pointer to this object, so the recorder must stay alive and in place for
    // as long as the opener may be called. It reads answer at the time of the call, not when
    // opener() runs.
    UrlOpener opener()
    {
        return [this](QUrl url) -> QCoro::Task<bool> {
            // Recorded before the throw, so a call that fails still counts as handed over.
            asked.append(url);
            if (answer == Answer::Throws)
                throw std::runtime_error("no browser");
            // co_return makes the lambda a coroutine: the exception above is kept in the task and
            // comes out where the task is awaited, not at the call.
            co_return answer == Answer::Opened;
        };
    }
};

} // namespace

class TestOpenExternal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void schemesAndAnswers_data();
    void schemesAndAnswers();
    void windowOpenerIsUsed();
    void answerAfterContextLeft_data();
    void answerAfterContextLeft();

private:
    QString shownMessage() const;

    QWidget *m_window = nullptr;
    // A child of m_window, which deletes it.
    QWidget *m_context = nullptr;
};

void TestOpenExternal::init()
{
    m_window = new QWidget;
    m_window->resize(420, 600);
    m_context = new QLabel(QStringLiteral("página"), m_window);
    auto *column = new QVBoxLayout(m_window);
    column->addWidget(m_context);
    new MessageBar(m_window);
    m_window->show();
    // The tests depend on widgets being visible, so the window has to be on screen before they
    // start.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestOpenExternal::cleanup()
{
    delete m_window;
}

QString TestOpenExternal::shownMessage() const
{
    MessageBar *bar = MessageBar::of(m_window);
    // No bar and a hidden bar both give a null string, which compares equal to the "" of the rows
    // that expect no message.
    return bar && bar->isShowing() ? bar->text() : QString();
}

void TestOpenExternal::schemesAndAnswers_data()
{
    QTest::addColumn<QString>("address");
    // Answer travels through the table as an int and is cast back in schemesAndAnswers().
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<QString>("message");

    const QString invalid = QStringLiteral("Este endereço não é válido.");
    const QString failed = QStringLiteral("Não foi possível abrir este endereço.");
    const int opened = int(Answer::Opened);

    QTest::newRow("https opens") << "https://velira.com.br/contato.html" << opened << true << "";
    QTest::newRow("http opens") << "http://velira.com.br/" << opened << true << "";
    // QUrl lowercases the scheme while parsing, so HTTPS compares equal to https.
    QTest::newRow("scheme in capitals opens")
        << "HTTPS://velira.com.br/assinatura.html" << opened << true << "";
    QTest::newRow("mixed-case scheme opens") << "hTtP://www.amazon.com.br/dp/123" << opened << true << "";
    QTest::newRow("empty text") << "" << opened << false << invalid;
    QTest::newRow("mail link") << "mailto:contato@velira.com.br" << opened << false << invalid;
    QTest::newRow("relative path") << "/contato.html" << opened << false << invalid;
    QTest::newRow("file address") << "file:///home/leitor/livro.pdf" << opened << false << invalid;
    // The drive letter parses as a scheme, "c", so this address has a scheme but not a web one.
    QTest::newRow("windows file path") << "C:\\Livros\\livro.pdf" << opened << false << invalid;
    QTest::newRow("space in a shop address opens")
        << "https://loja.velira.com.br/busca?q=a b|c" << opened << true << "";
    // The bracket of the IPv6 host never closes, so QUrl reports the address as invalid.
    QTest::newRow("does not parse") << "https://[::1/livro" << opened << false << invalid;
    // Without the two slashes the rest is a path, and the host is empty although the scheme fits.
    QTest::newRow("no host") << "https:contato.html" << opened << false << invalid;
    QTest::newRow("platform refuses") << "https://velira.com.br/" << int(Answer::Refused) << true << failed;
    QTest::newRow("platform fails") << "https://velira.com.br/" << int(Answer::Throws) << true << failed;
}

void TestOpenExternal::schemesAndAnswers()
{
    QFETCH(QString, address);
    QFETCH(int, answer);
    QFETCH(bool, handedOver);
    QFETCH(QString, message);

    RecordingOpener recorder;
    recorder.answer = Answer(answer);
    QCoro::waitFor(openExternal(m_context, address, recorder.opener()));

    if (handedOver) {
        // QCOMPARE leaves the function on failure, so first() below is never called on an empty
        // list.
        QCOMPARE(recorder.asked.size(), 1);
        QCOMPARE(recorder.asked.first(), QUrl(address, QUrl::TolerantMode));
    } else {
        QVERIFY(recorder.asked.isEmpty());
    }
    QCOMPARE(shownMessage(), message);
}

void TestOpenExternal::windowOpenerIsUsed()
{
    RecordingOpener recorder;
    recorder.answer = Answer::Refused;
    // Set on the window while openExternal gets only the label inside it, so the opener has to be
    // found from the context. Refusing makes the message prove that this opener's answer was used.
    setUrlOpener(m_window, recorder.opener());

    QCoro::waitFor(openExternal(m_context, QStringLiteral("https://velira.com.br/politica.html")));

    QCOMPARE(recorder.asked, QList<QUrl> { QUrl(QStringLiteral("https://velira.com.br/politica.html")) });
    QCOMPARE(shownMessage(), QStringLiteral("Não foi possível abrir este endereço."));
}

void TestOpenExternal::answerAfterContextLeft_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");

    QTest::newRow("page still open") << "nothing"
                                     << "Não foi possível abrir este endereço.";
    QTest::newRow("page closed and deleted") << "pop"
                                             << "";
    QTest::newRow("page hidden") << "hide"
                                 << "";
}

void TestOpenExternal::answerAfterContextLeft()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);

    auto *stack = new PageStack(m_window);
    m_window->layout()->addWidget(stack);
    auto *page = new QLabel(QStringLiteral("capa"));
    stack->push(page, QStringLiteral("Livro"));
    // The page must have been visible first, or the "hide" row would change nothing.
    QVERIFY(QTest::qWaitFor([page] { return page->isVisible(); }));

    // The platform answers only when the gate opens. (Not a QTimer: its
    // timeout is a private signal, which QCoro's signal awaiter binds to a
    // null reference.)
    Gate gate;
    bool asked = false;
    // Captures gate and asked by reference; both are declared before attempt and so outlive it,
    // even when a check returns early.
    UrlOpener slowRefusal = [&gate, &asked](QUrl) -> QCoro::Task<bool> {
        asked = true;
        co_await qCoro(&gate, &Gate::opened);
        co_return false;
    };
    QCoro::Task<> attempt = openExternal(page, QStringLiteral("https://velira.com.br/"), slowRefusal);
    // QCoro tasks start running at the call, so the opener has already been asked here, without a
    // turn of the event loop.
    QVERIFY(asked);
    QVERIFY(!attempt.isReady());

    QPointer<QLabel> watched(page);
    if (meanwhile == QLatin1String("pop")) {
        QVERIFY(stack->pop());
        // Waits until the page is really destroyed, so that the answer arrives with the context
        // gone and not merely off the stack.
        QVERIFY(QTest::qWaitFor([&watched] { return watched.isNull(); }));
    } else if (meanwhile == QLatin1String("hide")) {
        page->hide();
    }
    // Queued, so the gate opens only once waitFor below runs the event loop, with the attempt
    // already being waited for.
    QTimer::singleShot(0, &gate, &Gate::open);
    QCoro::waitFor(attempt);

    QCOMPARE(shownMessage(), message);
}

QTEST_MAIN(TestOpenExternal)
#include "test_open_external.moc"
