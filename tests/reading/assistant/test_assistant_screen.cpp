// The assistant screen with real widgets against the scripted HTTPS service.
#include "assistant_fixture.h"
#include "screens/reading/assistant/assistant_bubble.h"
#include "screens/reading/assistant/assistant_input.h"
#include "screens/reading/assistant/assistant_message_list.h"
#include "ui/buttons.h"
#include "ui/message_bar.h"
#include "ui/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace velira;

namespace {

// The line that failure bubbles carry after their own text, line break included. Answers and the
// purchases notice do not have it.
QString support()
{
    return QStringLiteral("\nVocê também pode usar o suporte VELIRA pelo perfil.");
}

// An argument left out means the key is absent from the object, which is not the same as a null or
// an empty value: reply("x") has only "reply", while reply("x", QJsonArray {}) also has an empty
// "suggestions".
QJsonObject reply(const QString &text, const QJsonValue &suggestions = QJsonValue::Undefined,
                  const QJsonValue &session = QJsonValue::Undefined)
{
    QJsonObject object { { "reply", text } };
    if (!suggestions.isUndefined())
        object.insert("suggestions", suggestions);
    if (!session.isUndefined())
        object.insert("session_id", session);
    return object;
}

// One entry per bubble, in order, true where the bubble has a flag button. A new conversation
// gives a single false, for the greeting.
QList<bool> flagButtons(const ReaderAssistantScreen &screen)
{
    QList<bool> flags;
    for (int i = 0; i < screen.messageList()->count(); ++i)
        flags.append(screen.messageList()->bubble(i)->flagButton() != nullptr);
    return flags;
}

QStringList chipTexts(const ReaderAssistantScreen &screen)
{
    QStringList texts;
    for (QWidget *chip : screen.suggestionChips())
        texts.append(qobject_cast<QAbstractButton *>(chip)->text());
    return texts;
}

// What the window's message bar shows; empty before its first message.
QString shownMessage(const QWidget *context)
{
    const MessageBar *bar = MessageBar::of(context);
    // A bar that is no longer showing counts as empty, so the text of an earlier message is not
    // taken for a new one.
    return bar && bar->isShowing() ? bar->text() : QString();
}

// Each update of the conversation as (busy, number of bubbles).
using Updates = QList<QPair<bool, int>>;

} // namespace

class TestAssistantScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once ahead of all the tests, so each fixture builds its widgets with the theme in
    // place.
    void initTestCase() { Theme().apply(*qApp); }

    void openingState()
    {
        AssistantFixture f;
        QVERIFY(f.screen);
        QCOMPARE(f.stack.titleBar(f.screen)->titleLabel()->text(), QStringLiteral("Assistente VELIRA"));
        // The first comparison fixes the shape, one message from the assistant with no question
        // attached; the next one fixes the wording itself, which a comparison with greeting()
        // alone would not.
        QCOMPARE(f.conversation().messages(),
                 AssistantMessages({ { AssistantConversation::greeting(), false, {} } }));
        QCOMPARE(f.conversation().messages().first().text,
                 QStringLiteral("Olá! Sou o Assistente VELIRA. Posso indicar uma leitura, explicar uma obra, "
                                "comparar livros ou ajudar com o acesso."));
        QCOMPARE(chipTexts(*f.screen),
                 QStringList({ "Qual livro combina comigo?", "Quero melhorar minhas finanças",
                               "Como funciona minha biblioteca?" }));
        QCOMPARE(f.conversation().sessionId(), QString());
        QVERIFY(!f.conversation().busy());
        QCOMPARE(f.screen->findChild<QLabel *>(QStringLiteral("disclosureLabel"))->text(),
                 QStringLiteral("Resposta automática do Assistente Virtual VELIRA."));
        QCOMPARE(f.screen->input()->placeholderText(), QStringLiteral("Pergunte ao Assistente VELIRA..."));
        QCOMPARE(f.screen->sendButton()->toolTip(), QStringLiteral("Enviar"));
        QVERIFY(f.screen->sendButton()->isEnabled());
        // The greeting answers no question, so there is nothing to flag.
        QCOMPARE(flagButtons(*f.screen), QList<bool>({ false }));
        QCOMPARE(f.screen->findChild<QLabel *>(QStringLiteral("assistantHeaderTitle"))->text(),
                 QStringLiteral("Seu guia de leitura"));
        QCOMPARE(f.screen->findChild<QLabel *>(QStringLiteral("assistantHeaderSubtitle"))->text(),
                 QStringLiteral("Descoberta, obras, acesso e suporte."));
        QVERIFY(!f.screen->findChild<QLabel *>(QStringLiteral("assistantAvatar"))->pixmap().isNull());
    }

    void everyControlIsNamed()
    {
        AssistantFixture f;
        // The answer brings no suggestions, so the three opening chips remain and are among the
        // controls checked below.
        f.server.script("POST", askPath, AssistantFixture::answer(reply("Leia Mar de Cartas.")));
        QVERIFY(f.ask("Qual livro?"));
        const QList<QWidget *> controls = f.screen->findChildren<QWidget *>();
        int named = 0;
        for (QWidget *control : controls) {
            // Buttons and text fields are what a reader can operate, so these are held to having a
            // name; on failure the object name tells which one lacks it.
            if (qobject_cast<QAbstractButton *>(control) || qobject_cast<QPlainTextEdit *>(control)) {
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
                ++named;
            }
        }
        // A lower bound that keeps the loop from passing because it found nothing; further buttons
        // are allowed.
        QVERIFY(named >= 6); // three chips, send, a flag, the field
        for (int i = 0; i < f.screen->messageList()->count(); ++i) {
            QLabel *text = f.screen->messageList()->bubble(i)->textLabel();
            QVERIFY(text->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
            // As plain text, any markup in an answer is shown as characters and not interpreted.
            QCOMPARE(text->textFormat(), Qt::PlainText);
        }
        // After the greeting and the question, bubble 2 is the answer.
        QCOMPARE(f.screen->messageList()->bubble(2)->flagButton()->text(),
                 QStringLiteral("Sinalizar resposta"));
    }

    void minimumLength_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byEnter");
        // The rule under test is a minimum of two UTF-16 code units after trimming. "  é \n" is
        // five units long but trims to one and stays, while "  ok \n" goes out as "ok".
        QTest::addColumn<QString>("sent"); // empty: nothing is sent
        QTest::newRow("one letter") << "a" << false << "";
        QTest::newRow("one letter, enter") << "a" << true << "";
        QTest::newRow("spaces only") << "    " << false << "";
        QTest::newRow("one letter in spaces") << "  é \n" << true << "";
        QTest::newRow("two letters") << "ok" << false << "ok";
        QTest::newRow("two letters, enter, trimmed") << "  ok \n" << true << "ok";
        // The emoji is a single character to the reader but a surrogate pair in a QString, so it
        // reaches the minimum by itself.
        QTest::newRow("one emoji is two code units")
            << QString::fromUtf8(" \xF0\x9F\x93\x9A ") << false << QString::fromUtf8("\xF0\x9F\x93\x9A");
    }
    void minimumLength()
    {
        QFETCH(QString, typed);
        QFETCH(bool, byEnter);
        QFETCH(QString, sent);
        AssistantFixture f;
        f.server.script("POST", askPath, AssistantFixture::answer(reply("Certo.")));
        f.screen->input()->setPlainText(typed);
        // Return and the button have to lead to the same result, so the rows are split between
        // both ways.
        if (byEnter)
            QTest::keyClick(f.screen->input(), Qt::Key_Return);
        else
            QTest::mouseClick(f.screen->sendButton(), Qt::LeftButton);

        // A refused text leaves everything as it was: only the greeting in the list, the field
        // with its blanks untrimmed, and no request at the server.
        if (sent.isEmpty()) {
            QCOMPARE(f.conversation().messages().size(), 1);
            QVERIFY(!f.conversation().busy());
            QCOMPARE(f.screen->input()->text(), typed);
            QCOMPARE(f.server.receivedCount(), 0);
            return;
        }
        // One update: busy and the reader's bubble together, field emptied.
        QVERIFY(f.conversation().busy());
        QCOMPARE(f.conversation().messages().last(), AssistantMessage({ sent, true, {} }));
        QCOMPARE(f.screen->input()->text(), QString());
        QTRY_VERIFY(!f.conversation().busy());
        QCOMPARE(f.asked().size(), 1);
        QCOMPARE(f.asked().first().value("message").toString(), sent);
        // The answer keeps the question as it was sent, trimmed; flagging later quotes it.
        QCOMPARE(f.conversation().messages().last(), AssistantMessage({ "Certo.", false, sent }));
    }

    void updatesPerQuestion_data()
    {
        // Each update as (busy, number of bubbles) when it is announced.
        QTest::addColumn<bool>("purchases");
        QTest::addColumn<int>("status");
        // Bubble counts include the greeting, so the question makes 2 and the answer 3.
        QTest::addColumn<Updates>("updates");
        // The answer is announced while the conversation is still busy, and the end of the busy
        // state follows as an update of its own. A failure goes through the same three steps.
        QTest::newRow("answer") << true << 200 << Updates { { true, 2 }, { true, 3 }, { false, 3 } };
        QTest::newRow("failure") << true << 503 << Updates { { true, 2 }, { true, 3 }, { false, 3 } };
        // The notice needs no wait: one update brings the question, and the next brings the notice
        // together with the end of the busy state.
        QTest::newRow("purchases notice") << false << 200 << Updates { { true, 2 }, { false, 3 } };
    }
    void updatesPerQuestion()
    {
        QFETCH(bool, purchases);
        QFETCH(int, status);
        QFETCH(Updates, updates);
        AssistantFixture f(purchases);
        f.server.script("POST", askPath, ScriptedReply::json(status, R"({"reply":"Sim"})"));
        Updates seen;
        // The state is read inside the signal, at the moment of each announcement; reading it
        // afterwards would show only the last one.
        connect(&f.conversation(), &AssistantConversation::changed, this, [&] {
            seen.append({ f.conversation().busy(), int(f.conversation().messages().size()) });
        });
        // The question contains "Amazon", so with purchases off the notice answers it, and with
        // purchases on it goes to the service.
        QVERIFY(f.ask(QStringLiteral("Quanto custa na Amazon?")));
        QCOMPARE(seen, updates);
        QCOMPARE(f.screen->messageList()->count(), 3);
    }

    void pendingQuestion()
    {
        AssistantFixture f;
        f.server.script("POST", askPath, ScriptedReply::neverAnswer());
        f.screen->input()->setPlainText(QStringLiteral("Qual livro?"));
        QTest::mouseClick(f.screen->sendButton(), Qt::LeftButton);
        // The request has to have arrived before the counts below mean anything; from here on one
        // request is the expected total.
        QVERIFY(f.server.waitForRequests(1));
        QVERIFY(f.conversation().busy());
        QVERIFY(!f.screen->sendButton()->isEnabled());
        QVERIFY(isButtonBusy(f.screen->sendButton()));
        for (QWidget *chip : f.screen->suggestionChips())
            QVERIFY(!chip->isEnabled());
        // Only sending is blocked. The field stays open so that the reader can prepare the next
        // question.
        QVERIFY(f.screen->input()->isEnabled());

        // A second question while busy changes nothing, the field keeps it.
        QTest::keyClicks(f.screen->input(), QStringLiteral("mais uma"));
        QTest::keyClick(f.screen->input(), Qt::Key_Return);
        // Return in the field and a direct call to send are both tried, as each must respect the
        // busy state.
        f.screen->send(QStringLiteral("Outra pergunta"));
        QCOMPARE(f.conversation().messages().size(), 2);
        // The field raises the first letter of a sentence as it is typed, hence the capital.
        QCOMPARE(f.screen->input()->text(), QStringLiteral("Mais uma"));
        QCOMPARE(f.server.receivedCount(), 1);
    }

    void chipWhileTyping()
    {
        AssistantFixture f;
        f.server.script("POST", askPath, AssistantFixture::answer(reply("Comece por Mar de Cartas.")));
        QTest::keyClicks(f.screen->input(), QStringLiteral("rascunho meu"));
        QCOMPARE(f.screen->input()->text(), QStringLiteral("Rascunho meu"));
        // A chip sends its own text and not the draft, and the draft is cleared from the field
        // along with it.
        QTest::mouseClick(f.screen->suggestionChips().at(0), Qt::LeftButton);
        QCOMPARE(f.screen->input()->text(), QString());
        QTRY_VERIFY(!f.conversation().busy());
        QCOMPARE(f.asked().first().value("message").toString(), QStringLiteral("Qual livro combina comigo?"));
        QCOMPARE(f.conversation().messages().at(1).text, QStringLiteral("Qual livro combina comigo?"));
    }

    void purchasesRule_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("purchases");
        // Whether the question is expected to reach the service; if not, the notice answers it on
        // the spot.
        QTest::addColumn<bool>("asksService");
        // Each purchase word is tried in both modes. With purchases on the words have no effect,
        // so the expected value equals the mode: "Tem na Amazon?" gives the notice when off and a
        // request when on.
        for (bool purchases : { false, true }) {
            const char *mode = purchases ? "on" : "off";
            QTest::addRow("Amazon, %s", mode) << "Tem na Amazon?" << purchases << purchases;
            // Capitals do not matter, and further down neither does the missing accent of "preco".
            QTest::addRow("PREÇO, %s", mode) << "QUAL O PREÇO?" << purchases << purchases;
            QTest::addRow("R$ 20, %s", mode) << "Custa R$ 20?" << purchases << purchases;
            QTest::addRow("compras, %s", mode) << "Minhas compras sumiram" << purchases << purchases;
            QTest::addRow("preco without accent, %s", mode)
                << "E o preco do livro?" << purchases << purchases;
            QTest::addRow("Pagamento, %s", mode) << "Pagamento por Pix funciona?" << purchases << purchases;
            QTest::addRow("comprar, %s", mode) << "Onde comprar?" << purchases << purchases;
        }
        // With purchases off, only questions that match the words are held back. "Quanto custa?"
        // asks about a price but matches none of them, so it still goes to the service.
        QTest::newRow("no purchase word, off") << "Qual livro combina comigo?" << false << true;
        QTest::newRow("cost without the pattern, off") << "Quanto custa?" << false << true;
    }
    void purchasesRule()
    {
        QFETCH(QString, question);
        QFETCH(bool, purchases);
        QFETCH(bool, asksService);
        AssistantFixture f(purchases);
        // Scripted in every row, with a suggestion and a session identifier, so that a question
        // wrongly sent would leave traces in what is checked below.
        f.server.script("POST", askPath,
                        AssistantFixture::answer(reply("Do serviço.", QJsonArray { "Nova" }, "s-1")));
        f.screen->input()->setPlainText(question);
        QTest::mouseClick(f.screen->sendButton(), Qt::LeftButton);
        // The notice has to be there right after the click, without any waiting.
        if (!asksService) {
            // Answered on the spot: nothing pending, nothing else changed.
            QVERIFY(!f.conversation().busy());
            // The notice carries no question, unlike a real answer, and so gets no flag button.
            QCOMPARE(f.conversation().messages().last(),
                     AssistantMessage({ AssistantConversation::purchasesNotice(), false, {} }));
            QCOMPARE(f.conversation().messages().last().text,
                     QStringLiteral("As compras estão temporariamente desabilitadas no VELIRA Leitor. Sua "
                                    "Biblioteca e as obras já adquiridas continuam disponíveis."));
            QCOMPARE(flagButtons(*f.screen), QList<bool>({ false, false, false }));
            QCOMPARE(f.conversation().sessionId(), QString());
            QCOMPARE(f.conversation().suggestions(), AssistantConversation::openingSuggestions());
            QCOMPARE(f.server.receivedCount(), 0);
            return;
        }
        QTRY_VERIFY(!f.conversation().busy());
        QCOMPARE(f.asked().size(), 1);
        QCOMPARE(f.conversation().messages().last().text, QStringLiteral("Do serviço."));
    }

    void answerSuggestions_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("chips");
        // The expected chips wherever an answer offers nothing usable: the earlier ones stay,
        // which at this point are the opening ones.
        const QStringList opening = AssistantConversation::openingSuggestions();
        QTest::newRow("five, first three kept")
            << QByteArray(R"({"reply":"x","suggestions":["A","B","C","D","E"]})")
            << QStringList { "A", "B", "C" };
        QTest::newRow("two") << QByteArray(R"({"reply":"x","suggestions":["A","B"]})")
                             << QStringList { "A", "B" };
        QTest::newRow("none, old ones kept") << QByteArray(R"({"reply":"x"})") << opening;
        QTest::newRow("empty list, old ones kept")
            << QByteArray(R"({"reply":"x","suggestions":[]})") << opening;
        QTest::newRow("null list, old ones kept")
            << QByteArray(R"({"reply":"x","suggestions":null})") << opening;
        // Unusable entries are dropped before the cut to three. Cutting first would leave null,
        // "A" and "", and so one chip instead of three.
        QTest::newRow("null and empty entries skipped")
            << QByteArray(R"({"reply":"x","suggestions":[null,"A","",null,"B","C","D"]})")
            << QStringList { "A", "B", "C" };
        // A list with nothing left after the skipping counts as no list at all.
        QTest::newRow("only null and empty, old ones kept")
            << QByteArray(R"({"reply":"x","suggestions":[null,""]})") << opening;
    }
    void answerSuggestions()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, chips);
        AssistantFixture f;
        f.server.script("POST", askPath, ScriptedReply::json(200, answer));
        QVERIFY(f.ask(QStringLiteral("Sugestões?")));
        // Checked in the conversation and on the screen, since the chips have to be rebuilt from
        // the new list.
        QCOMPARE(f.conversation().suggestions(), chips);
        QCOMPARE(chipTexts(*f.screen), chips);
        // Chips are disabled while a question is pending, so here they must be usable again.
        for (QWidget *chip : f.screen->suggestionChips())
            QVERIFY(chip->isEnabled());
        QVERIFY(f.screen->findChild<QWidget *>(QStringLiteral("assistantSuggestions"))->isVisible());
    }

    void sessionAndDisclosure()
    {
        AssistantFixture f;
        // The three answers differ in what they leave out: the first has everything, the second
        // neither identifier nor disclosure, and the third an empty reply with a number as
        // identifier.
        f.server.scriptSequence(
            "POST", askPath,
            { ScriptedReply::json(200, R"({"reply":"Um","session_id":"s-1","disclosure":"Aviso A"})"),
              ScriptedReply::json(200, R"({"reply":"Dois"})"),
              ScriptedReply::json(200, R"({"reply":"","session_id":7})") });
        QVERIFY(f.ask(QStringLiteral("Primeira")));
        QCOMPARE(f.conversation().sessionId(), QStringLiteral("s-1"));
        QCOMPARE(f.screen->findChild<QLabel *>(QStringLiteral("disclosureLabel"))->text(),
                 QStringLiteral("Aviso A"));
        QVERIFY(f.ask(QStringLiteral("Segunda")));
        // No "session_id" in the answer: the next question starts over.
        QCOMPARE(f.conversation().sessionId(), QString());
        // The notice of the previous answer does not linger either: without one in the answer, the
        // default text returns.
        QCOMPARE(f.conversation().disclosure(),
                 QStringLiteral("Resposta automática do Assistente Virtual VELIRA."));
        QVERIFY(f.ask(QStringLiteral("Terceira")));
        // A numeric identifier is accepted and kept as text.
        QCOMPARE(f.conversation().sessionId(), QStringLiteral("7"));
        // An empty reply is still a bubble.
        QCOMPARE(f.conversation().messages().last(), AssistantMessage({ {}, false, "Terceira" }));

        // On the wire: keys in order, the identifier of the previous answer.
        const QList<QByteArray> bodies = f.bodies(askPath);
        QCOMPARE(bodies.size(), 3);
        QCOMPARE(bodies.at(0),
                 QByteArray(R"({"message":"Primeira","email":"leitora@velira.test",)"
                            R"("name":"Leitor VELIRA","session_id":""})"));
        QCOMPARE(bodies.at(1),
                 QByteArray(R"({"message":"Segunda","email":"leitora@velira.test",)"
                            R"("name":"Leitor VELIRA","session_id":"s-1"})"));
        QCOMPARE(bodies.at(2),
                 QByteArray(R"({"message":"Terceira","email":"leitora@velira.test",)"
                            R"("name":"Leitor VELIRA","session_id":""})"));
        // No request of this conversation may carry credentials in its headers.
        for (const ReceivedRequest &request : f.server.received())
            QVERIFY(!request.hasHeader("Authorization"));
    }

    void failureBubble_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("service message")
            << 503 << QByteArray(R"({"message":"Fila cheia."})") << QString("Fila cheia." + support());
        QTest::newRow("no message") << 503 << QByteArray()
                                    << QString("O Assistente VELIRA está indisponível agora." + support());
        // Only the first "Exception: " goes, together with the blank after it; the second one in
        // the same message stays.
        QTest::newRow("first Exception: removed")
            << 500 << QByteArray(R"({"message":"Erro Exception: parado; Exception: x"})")
            << QString("Erro parado; Exception: x" + support());
        // A status of 200 does not make an answer: a body that is not JSON ends in a failure
        // bubble with a text of its own.
        QTest::newRow("not json")
            << 200 << QByteArray("<html>")
            << QString("O serviço de acesso VELIRA está temporariamente indisponível. Tente novamente em "
                       "alguns minutos."
                       + support());
    }
    void failureBubble()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        AssistantFixture f;
        // The first question succeeds and sets an identifier and a single chip, so there is
        // something the failure could wrongly reset.
        f.server.scriptSequence(
            "POST", askPath,
            { ScriptedReply::json(200, R"({"reply":"Oi","session_id":"s-1","suggestions":["A"]})"),
              ScriptedReply::text(status, body) });
        QVERIFY(f.ask(QStringLiteral("Olá")));
        QVERIFY(f.ask(QStringLiteral("E agora?")));
        QCOMPARE(f.conversation().messages().last(), AssistantMessage({ text, false, "E agora?" }));
        // Greeting, question, answer and second question are bubbles 0 to 3, so the failure note
        // is 4.
        QCOMPARE(f.screen->messageList()->bubble(4)->textLabel()->text(), text);
        // The note can be flagged like an answer, as it carries the question it failed on.
        QVERIFY(f.screen->messageList()->bubble(4)->flagButton());
        // The failure leaves the identifier and the chips of the last good answer, so the reader
        // can carry on the same conversation.
        QCOMPARE(f.conversation().sessionId(), QStringLiteral("s-1"));
        QCOMPARE(f.conversation().suggestions(), QStringList({ "A" }));
        QVERIFY(f.screen->sendButton()->isEnabled());
    }

    void flagButtonsWhereAllowed()
    {
        // Purchases are off so that the second question brings the notice.
        AssistantFixture f(false);
        // Two replies are enough for three questions, because the one about Amazon never reaches
        // the server. The 500 therefore falls to the third question.
        f.server.scriptSequence(
            "POST", askPath,
            { ScriptedReply::json(200, R"({"reply":"Resposta"})"), ScriptedReply::text(500, "") });
        QVERIFY(f.ask(QStringLiteral("Primeira")));
        QVERIFY(f.ask(QStringLiteral("Tem na amazon?")));
        QVERIFY(f.ask(QStringLiteral("Terceira")));
        // greeting, question, answer, question, notice, question, failure note
        QCOMPARE(flagButtons(*f.screen), QList<bool>({ false, false, true, false, false, false, true }));
        QCOMPARE(f.screen->messageList()->bubble(1)->objectName(), QStringLiteral("readerBubble"));
        QCOMPARE(f.screen->messageList()->bubble(2)->objectName(), QStringLiteral("assistantBubble"));
    }

    void flagging_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // Success is not tied to status 200: a 201 is confirmed to the reader in the same way.
        QTest::newRow("accepted") << 201 << "Resposta sinalizada para revisão da VELIRA.";
        QTest::newRow("refused") << 500 << "Não foi possível registrar a sinalização.";
    }
    void flagging()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        AssistantFixture f;
        // The line break inside the answer has to survive into the message of the flag.
        f.server.script("POST", askPath, AssistantFixture::answer(reply("Leia\nMar de Cartas.")));
        f.server.script("POST", flagPath, ScriptedReply::text(status, "ok"));
        QVERIFY(f.ask(QStringLiteral("Qual livro?")));
        // Set up before the clicks so that no notice is missed.
        QSignalSpy notices(&f.conversation(), &AssistantConversation::notice);
        QPushButton *flag = f.screen->messageList()->bubble(2)->flagButton();
        QTest::mouseClick(flag, Qt::LeftButton);
        QTest::mouseClick(flag, Qt::LeftButton); // no busy state: a second flag goes out too
        QTRY_COMPARE(notices.size(), 2);
        QCOMPARE(notices.at(0).at(0).toString(), shown);
        QCOMPARE(notices.at(1).at(0).toString(), shown);
        QCOMPARE(shownMessage(f.screen), shown);
        const QList<QByteArray> flags = f.bodies(flagPath);
        QCOMPARE(flags.size(), 2);
        // Flagging changes nothing in the conversation, so the second request repeats the first
        // byte for byte.
        QCOMPARE(flags.at(0), flags.at(1));
        // The literal is raw, so each \n in it is a JSON escape of two characters, as it travels,
        // and not a line break in the body.
        QCOMPARE(
            flags.at(0),
            QStringLiteral(
                R"({"name":"Leitor VELIRA","email":"leitora@velira.test","phone":"",)"
                R"("kind":"ai_feedback","book_id":"velira-leitor",)"
                R"("message":"Sinalização de resposta da IA.\nPergunta: Qual livro?\nResposta: Leia\nMar de Cartas.",)"
                R"("accept_contact":"yes","website":""})")
                .toUtf8());
    }

    void flagFailureNoteWhileBusy()
    {
        AssistantFixture f;
        // The first question fails and leaves a note to flag; the second is never answered and
        // keeps the conversation busy.
        f.server.scriptSequence("POST", askPath,
                                { ScriptedReply::text(503, ""), ScriptedReply::neverAnswer() });
        f.server.script("POST", flagPath, ScriptedReply::text(200, ""));
        QVERIFY(f.ask(QStringLiteral("Primeira")));
        f.screen->send(QStringLiteral("Segunda"));
        QVERIFY(f.conversation().busy());
        // Bubble 2 is the failure note of the first question. Flagging it has to work although
        // another question is pending.
        QTest::mouseClick(f.screen->messageList()->bubble(2)->flagButton(), Qt::LeftButton);
        // Only requests to the flag path are counted, since the questions arrive at the same
        // server.
        QTRY_COMPARE(f.bodies(flagPath).size(), 1);
        const QJsonObject flag = QJsonDocument::fromJson(f.bodies(flagPath).first()).object();
        // The flag quotes the note as the reader sees it, with the support line, and the first
        // question, not the pending one.
        QCOMPARE(
            flag.value("message").toString(),
            QString("Sinalização de resposta da IA.\nPergunta: Primeira\nResposta: O Assistente VELIRA está "
                    "indisponível agora."
                    + support()));
        QTRY_COMPARE(shownMessage(f.screen), QStringLiteral("Resposta sinalizada para revisão da VELIRA."));
    }

    void closingWhilePending_data()
    {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<int>("status");
        QTest::newRow("answer comes late") << false << 200;
        QTest::newRow("failure comes late") << false << 503;
        QTest::newRow("flag confirmed late") << true << 200;
        QTest::newRow("flag refused late") << true << 500;
    }
    void closingWhilePending()
    {
        QFETCH(bool, flag);
        QFETCH(int, status);
        AssistantFixture f;
        // Shared between the scripted reply and the test, which decides with release when the
        // reply may go out.
        const auto hold = std::make_shared<ReplyHold>();
        const ScriptedReply late
            = ScriptedReply::json(status, R"({"reply":"Tarde","session_id":"s-9","message":"x"})")
                  .heldBy(hold);
        // For a flag, an ordinary answer must come first so that there is a bubble to flag; only
        // the flag's reply is held. Otherwise the question's own reply is the late one.
        if (flag) {
            f.server.script("POST", askPath, AssistantFixture::answer(reply("Leia Mar de Cartas.")));
            QVERIFY(f.ask(QStringLiteral("Primeira")));
            f.server.script("POST", flagPath, late);
            QTest::mouseClick(f.screen->messageList()->bubble(2)->flagButton(), Qt::LeftButton);
        } else {
            f.server.script("POST", askPath, late);
            f.screen->send(QStringLiteral("Segunda"));
        }
        // The request has to be at the server before the page closes: two in the flag rows, the
        // question and the flag, and one in the others.
        QVERIFY(f.server.waitForRequests(flag ? 2 : 1));
        // Created only now, so the answered first question of the flag rows is not counted and the
        // single end expected below belongs to the held request.
        QSignalSpy ended(&f.http, &QNetworkAccessManager::finished);
        // Watches the conversation apart from the page, because the fixture's own pointer soon
        // refers to the new screen.
        const QPointer<AssistantConversation> conversation(&f.conversation());
        QTest::mouseClick(f.stack.titleBar(f.screen)->backButton(), Qt::LeftButton);
        QCOMPARE(f.stack.depth(), 0);
        // Closed counts at once, before the page itself goes on a later pass.
        QVERIFY(!conversation);

        // A new opening, while the late reply is still held, starts over...
        f.open();
        QCOMPARE(f.stack.depth(), 1);
        hold->release();
        // ...and the reply, when it comes, finds nothing to touch.
        QTRY_COMPARE(ended.size(), 1);
        // Delivers events still waiting in the queue, so a late effect would show before the
        // checks that follow.
        QCoreApplication::sendPostedEvents(); // whatever it might have queued
        // Only the greeting: neither "Tarde" nor a failure note has found its way into the new
        // conversation.
        QCOMPARE(f.conversation().messages().size(), 1);
        QCOMPARE(f.conversation().sessionId(), QString());
        QCOMPARE(f.conversation().suggestions(), AssistantConversation::openingSuggestions());
        QVERIFY(!f.conversation().busy());
        // A late confirmation or refusal of a flag is not announced over the new page either.
        QCOMPARE(shownMessage(f.screen), QString());
    }

    void leavingByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        // Key and modifiers travel as plain integers and are cast back where the key is pressed.
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
    }
    void leavingByKeyboard()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        AssistantFixture f;
        // Without an active window the field would not hold the keyboard focus.
        f.stack.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.stack));
        f.screen->input()->setFocus();
        // Sent to the field, where the reader normally is, so the field must not swallow these
        // keys.
        QTest::keyClick(f.screen->input(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The page is destroyed on a later pass of the event loop, so the pointer is polled until
        // it turns null.
        QTRY_VERIFY(!f.screen);
        QCOMPARE(f.stack.depth(), 0);
    }

    void typing_data()
    {
        // In `keys`, "<" is Backspace and "|" is Shift+Enter.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("first letter") << "oi"
                                      << "Oi";
        QTest::newRow("after a full stop") << "oi. tudo bem? sim! ok"
                                           << "Oi. Tudo bem? Sim! Ok";
        QTest::newRow("accented") << "é isso. ótimo"
                                  << "É isso. Ótimo";
        // A full stop begins a new sentence only with a blank after it, so the "o" behind "1.2 "
        // stays small.
        QTest::newRow("no blank after the stop") << "v1.2 ok"
                                                 << "V1.2 ok";
        QTest::newRow("inside a sentence") << "gosto de Machado"
                                           << "Gosto de Machado";
        QTest::newRow("digit first") << "3 livros"
                                     << "3 livros";
        // The first "o" is raised to "O" and erased at once, which the field takes as a refusal:
        // the same letter typed again is left small.
        QTest::newRow("taken back at once stays small") << "o<o que"
                                                        << "o que";
        // Here the raised letter is erased only after others were typed, so it counts as ordinary
        // editing and the next first letter is raised again.
        QTest::newRow("taken back later is raised again") << "olá<<<olá"
                                                          << "Olá";
        QTest::newRow("new line starts a sentence") << "oi|tudo"
                                                    << "Oi\nTudo";
        QTest::newRow("leading blanks") << "  oi"
                                        << "  Oi";
    }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        AssistantFixture f;
        AssistantInput *input = f.screen->input();
        input->setFocus();
        // Keys are sent one by one, because raising a letter depends on what was typed just before
        // it; setting the whole text at once would not exercise that.
        for (const QChar key : keys) {
            if (key == u'<')
                QTest::keyClick(input, Qt::Key_Backspace);
            else if (key == u'|')
                QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
            else // any character, accents included, as one keystroke
                QTest::sendKeyEvent(QTest::Click, input, Qt::Key_unknown, QString(key), Qt::NoModifier);
        }
        QCOMPARE(input->text(), text);
        QCOMPARE(f.server.receivedCount(), 0); // Shift+Enter never sends
    }

    void fieldGrowsToFourLines()
    {
        AssistantFixture f;
        AssistantInput *input = f.screen->input();
        // Kept to compare with at the end, when the emptied field must return to exactly this
        // height.
        const int oneLine = input->height();
        QCOMPARE(input->shownLines(), 1);
        input->setPlainText(QStringLiteral("um\ndois"));
        // The height may follow the text on a later pass, so the line count is polled.
        QTRY_COMPARE(input->shownLines(), 2);
        QVERIFY(input->height() > oneLine);
        const int twoLines = input->height();
        input->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7"));
        // Seven lines of text, but the field stops growing at its maximum.
        QTRY_COMPARE(input->shownLines(), AssistantInput::maximumLines);
        QVERIFY(input->height() > twoLines);
        input->clear();
        QTRY_COMPARE(input->shownLines(), 1);
        QCOMPARE(input->height(), oneLine);
    }

    void followsTheNewestBubble()
    {
        // A small window, so that the long answers soon overflow the list and there is something
        // to scroll.
        AssistantFixture f(true, { 500, 500 });
        const QString longText = QStringLiteral("Uma resposta longa sobre leitura. ").repeated(12);
        f.server.script("POST", askPath, AssistantFixture::answer(reply(longText)));
        AssistantMessageList *list = f.screen->messageList();
        QPropertyAnimation &animation = list->scrollAnimation();
        QCOMPARE(animation.duration(), 240);
        QCOMPARE(animation.easingCurve().type(), QEasingCurve::OutCubic);
        QScrollBar *bar = list->verticalScrollBar();

        for (int i = 0; i < 4; ++i) {
            QVERIFY(f.ask(QStringLiteral("Pergunta %1").arg(i)));
            QTRY_VERIFY(!list->isScrollQueued());
            // The first bubbles may still fit, and then no glide runs; the check of its target
            // applies only when there is one.
            if (animation.state() == QAbstractAnimation::Running) {
                // The glide must aim at the end as it is now, with the newest bubble included, and
                // not at the end before it was added.
                QCOMPARE(animation.endValue().toInt(), bar->maximum());
                animation.setCurrentTime(animation.duration()); // end the glide now
            }
            QCOMPARE(bar->value(), bar->maximum());
        }
        // Had nothing overflowed, value and maximum would both be 0 and the comparisons above
        // would hold without any scrolling.
        QVERIFY(bar->maximum() > 0);
        QVERIFY(list->followsEnd());

        // The reader scrolls up to read; sending brings the question into view...
        bar->setValue(0);
        // Leaving the end by hand turns following off, so what scrolls from here on is due to the
        // question and the answer themselves.
        QVERIFY(!list->followsEnd());
        const auto hold = std::make_shared<ReplyHold>();
        // Takes the place of the earlier reply and is held, leaving time to scroll up between
        // question and answer.
        f.server.script("POST", askPath, AssistantFixture::answer(reply(longText)).heldBy(hold));
        f.screen->send(QStringLiteral("Mais uma"));
        QTRY_VERIFY(!list->isScrollQueued());
        // From the top to the end is a real distance, so this time a glide has to be under way.
        QCOMPARE(animation.state(), QAbstractAnimation::Running);
        QCOMPARE(animation.endValue().toInt(), bar->maximum());
        animation.setCurrentTime(animation.duration());
        // ...and the answer too, though the reader scrolled up again meanwhile.
        bar->setValue(0);
        // Four questions from the loop and this one.
        QVERIFY(f.server.waitForRequests(5));
        hold->release();
        QTRY_VERIFY(!f.conversation().busy());
        // All three conditions are polled together, since right after the answer the scroll may
        // not be queued yet or may still be gliding; here the glide runs its full course.
        QTRY_VERIFY(!list->isScrollQueued() && animation.state() == QAbstractAnimation::Stopped
                    && bar->value() == bar->maximum());
        // Rules out that the end was reached only because the list had nothing to scroll.
        QVERIFY(bar->value() > 0);
    }
};

// Supplies main with a QApplication, which initTestCase needs for the theme.
QTEST_MAIN(TestAssistantScreen)
#include "test_assistant_screen.moc"
