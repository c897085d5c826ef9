// Renders the assistant screen in its main states to PNG files for a visual
// review: at opening, with a question pending, with a long conversation and
// with a failure note, wide and narrow. The directory is the first argument
// (default /tmp/shots/assistant).
#include "assistant_fixture.h"
#include "screens/reading/assistant/assistant_bubble.h"
#include "screens/reading/assistant/assistant_message_list.h"
#include "ui/theme.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollBar>

using namespace velira;

namespace {

// Keystroke by keystroke, accents included, as a reader types.
void type(AssistantFixture &f, const QString &text)
{
    // Each character goes out as one event that carries its text under Key_unknown, so a letter
    // such as ê needs no key code of its own.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, f.screen->input(), Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Brings the list to rest before a picture: the scroll to the end is first queued, then animated.
// Waiting out the queue and jumping to 240 ms, the full length of the glide, ends it without
// watching it run.
void settle(AssistantFixture &f)
{
    (void)QTest::qWaitFor([&] { return !f.screen->messageList()->isScrollQueued(); }, 2000);
    f.screen->messageList()->scrollAnimation().setCurrentTime(240);
    QTest::qWait(60);
}

void save(AssistantFixture &f, const QString &directory, const QString &name)
{
    // Without this the picture could catch the list halfway through a glide.
    settle(f);
    f.stack.grab().save(QStringLiteral("%1/%2.png").arg(directory, name));
}

void shoot(const QString &directory, QSize size, const QString &suffix)
{
    {
        // Each block builds its own fixture, so a state starts from a fresh conversation and
        // leaves nothing behind for the next one.
        AssistantFixture f(true, size);
        save(f, directory, QStringLiteral("opening-") + suffix);
    }
    {
        AssistantFixture f(true, size);
        // With no answer ever coming, the question stays pending, and the second text typed below
        // remains in the field for the picture.
        f.server.script("POST", askPath, ScriptedReply::neverAnswer());
        type(f, QStringLiteral("qual livro de contos você indica?"));
        QTest::mouseClick(f.screen->sendButton(), Qt::LeftButton);
        type(f, QStringLiteral("e para presentear? algo curto"));
        save(f, directory, QStringLiteral("pending-") + suffix);
    }
    {
        AssistantFixture f(true, size);
        // One reply for each of the three questions below, in order; the 503 makes the third a
        // failure note. The first answer offers four suggestions although the screen keeps three,
        // so "Quarta" gets no chip.
        f.server.scriptSequence(
            "POST", askPath,
            { AssistantFixture::answer(QJsonObject {
                  { "reply",
                    "Para começar, recomendo \"Mar de Cartas\": contos curtos sobre cartas que nunca "
                    "chegaram ao destino. Se preferir algo mais longo, \"O Jardim das Horas\" é um "
                    "romance sobre memória e tempo." },
                  { "session_id", "s-1" },
                  { "suggestions",
                    QJsonArray { "Fale mais de Mar de Cartas", "Outro romance?", "Como leio no PC?",
                                 "Quarta" } } }),
              AssistantFixture::answer(QJsonObject {
                  { "reply",
                    "Abra a aba \"Ler\" com sua conta: os livros liberados aparecem na sua Biblioteca "
                    "VELIRA e abrem no leitor protegido." },
                  { "session_id", "s-1" } }),
              ScriptedReply::text(503,
                                  R"({"message":"O Assistente VELIRA está com muitas conversas agora."})") });
        (void)f.ask(QStringLiteral("Qual livro combina comigo?"));
        (void)f.ask(QStringLiteral("Como leio no computador?"));
        (void)f.ask(QStringLiteral("E a continuação?"));
        save(f, directory, QStringLiteral("failure-") + suffix);
        // The keyboard on the first answer: Tab reaches the bubble's text.
        f.stack.activateWindow();
        (void)QTest::qWaitForWindowActive(&f.stack);
        // Bubble 0 is the greeting and 1 the first question, so 2 is the first answer.
        f.screen->messageList()->bubble(2)->textLabel()->setFocus(Qt::TabFocusReason);
        f.screen->messageList()->ensureWidgetVisible(f.screen->messageList()->bubble(2));
        save(f, directory, QStringLiteral("focused-") + suffix);
        // Scripted once, this reply serves all eight questions that follow.
        f.server.script(
            "POST", askPath,
            AssistantFixture::answer(QJsonObject { { "reply", "Certo! Mais uma resposta da conversa." } }));
        // The three questions before left 7 bubbles with the greeting; eight more with their
        // answers make 23.
        for (int i = 0; i < 8; ++i)
            (void)f.ask(QStringLiteral("Pergunta número %1").arg(i + 1));
        save(f, directory, QStringLiteral("long-") + suffix);
        // The value is set directly, so there is no glide to finish, and a short wait takes the
        // place of settle.
        f.screen->messageList()->verticalScrollBar()->setValue(0);
        QTest::qWait(60);
        f.stack.grab().save(QStringLiteral("%1/long-top-%2.png").arg(directory, suffix));
    }
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Theme().apply(app);
    const QString directory
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots/assistant");
    // Saving an image does not create missing directories, so the path has to exist first.
    QDir().mkpath(directory);
    // Each call writes six files, from opening-wide.png to long-top-wide.png, so a run leaves
    // twelve.
    shoot(directory, { 1280, 800 }, QStringLiteral("wide"));
    shoot(directory, { 400, 700 }, QStringLiteral("narrow"));
    return 0;
}
