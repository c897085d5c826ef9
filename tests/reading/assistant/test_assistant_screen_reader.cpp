// The assistant's answers as a screen reader meets them: spoken when they
// arrive, without taking the focus, and read by line and by word with the
// caret once Tab reaches them.
#include "assistant_fixture.h"
#include "screen_reader_ear.h"
#include "screens/reading/assistant/assistant_bubble.h"
#include "screens/reading/assistant/assistant_message_list.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace velira {

namespace {

// Both strings stay in Portuguese with accented letters. The answer holds exactly one line break,
// after "personagens.", so it spans at least two lines however wide the window is.
const QString question = QStringLiteral("Qual livro devo ler primeiro?");
const QString answer = QStringLiteral(
    "Comece por Mar de Cartas, que apresenta a cidade e as personagens.\nDepois leia O Farol do Norte, "
    "que continua a história do ponto em que a primeira termina, e guarde Ventos de Março para o fim.");

QJsonObject reply(const QString &text)
{
    return QJsonObject { { "reply", text } };
}

// The answer's bubble: the last the list holds.
QLabel *answerText(AssistantFixture &f)
{
    // Null stands for "the last bubble is still the user's question", so callers verify the
    // pointer before using it.
    AssistantMessageList *list = f.screen->messageList();
    AssistantBubble *last = list->bubble(list->count() - 1);
    return last && !last->message().fromUser ? last->textLabel() : nullptr;
}

} // namespace

class TestAssistantScreenReader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answerIsSpokenWhenItArrives_data();
    void answerIsSpokenWhenItArrives();
    void answerIsReadWithTheCaret_data();
    void answerIsReadWithTheCaret();
};

void TestAssistantScreenReader::answerIsSpokenWhenItArrives_data()
{
    QTest::addColumn<bool>("bySuggestion");
    QTest::newRow("Enter in the question field") << false;
    QTest::newRow("Space on a suggestion") << true;
}

// Spoken without taking the focus, which stays in the question field.
void TestAssistantScreenReader::answerIsSpokenWhenItArrives()
{
    QFETCH(bool, bySuggestion);
    AssistantFixture f;
    QApplication::setActiveWindow(&f.stack);
    QVERIFY(QTest::qWaitForWindowActive(&f.stack));
    f.server.script("POST", askPath, AssistantFixture::answer(reply(answer)));
    // Set up once the window is active and before the question goes out, because the list of
    // notifications is later compared as a whole.
    ScreenReaderEar ear;
    // Counted first so that the check below is relative: if the list opens with one message, the
    // test waits for three.
    const int before = f.screen->messageList()->count();
    if (bySuggestion) {
        auto *chip = f.screen->findChild<QWidget *>(QStringLiteral("suggestionChip"));
        QVERIFY(chip);
        // The focus starts on the chip here, so the final focus check shows that it moved to the
        // question field and was not drawn to the answer.
        chip->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), chip);
        QTest::keyClick(chip, Qt::Key_Space);
    } else {
        f.screen->input()->setFocus(Qt::TabFocusReason);
        f.screen->input()->setPlainText(question);
        QTest::keyClick(f.screen->input(), Qt::Key_Return);
    }
    // The question, then the answer.
    QTRY_COMPARE(f.screen->messageList()->count(), before + 2);
    QVERIFY(answerText(f));

    // The whole list is compared, so an answer spoken twice fails just as one never spoken does.
    QTRY_COMPARE(ear.notifications, QStringList { answer });
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f.screen->input()));
}

void TestAssistantScreenReader::answerIsReadWithTheCaret_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QAccessible::TextBoundaryType>("unit");
    QTest::addColumn<QSize>("size");
    // The two line rows differ in width alone: 500 must wrap the sentences, while 1366 is over the
    // 1000 that lifts the wrapping requirement at the end of the test.
    QTest::newRow("Down, line by line, in a narrow window")
        << int(Qt::Key_Down) << false << QAccessible::LineBoundary << QSize(500, 800);
    QTest::newRow("Down, line by line, in a wide window")
        << int(Qt::Key_Down) << false << QAccessible::LineBoundary << QSize(1366, 768);
    QTest::newRow("Ctrl+Right, word by word")
        << int(Qt::Key_Right) << true << QAccessible::WordBoundary << QSize(500, 800);
}

void TestAssistantScreenReader::answerIsReadWithTheCaret()
{
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(QAccessible::TextBoundaryType, unit);
    QFETCH(QSize, size);
    AssistantFixture f(true, size);
    QApplication::setActiveWindow(&f.stack);
    QVERIFY(QTest::qWaitForWindowActive(&f.stack));
    f.server.script("POST", askPath, AssistantFixture::answer(reply(answer)));
    QVERIFY(f.ask(question));
    QLabel *text = answerText(f);
    QVERIFY(text);

    // Shift+Tab from the field reaches the answer (its flag first).
    ScreenReaderEar ear;
    f.screen->input()->setFocus(Qt::TabFocusReason);
    // Each press goes to whichever widget holds the focus by then. Four presses are the most
    // allowed; if the answer isn't reached, the comparison below fails rather than the loop
    // running on.
    for (int i = 0; i < 4 && QApplication::focusWidget() != text; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), text);
    QVERIFY(!ear.focuses.isEmpty());
    // Widgets passed on the way may be recorded too, so the last entry is the one that counts.
    QCOMPARE(ear.focuses.last().name, QStringLiteral("Resposta do Assistente VELIRA"));

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(text);
    QVERIFY(face && face->textInterface());
    QAccessibleTextInterface *reading = face->textInterface();
    QCOMPARE(reading->text(0, -1), answer);
    // The reading below begins at offset 0 and is right only if the caret starts there.
    QCOMPARE(reading->cursorPosition(), 0);

    // From the first word to the end, each step read where the caret lands.
    const auto pressed = Qt::Key(key);
    const Qt::KeyboardModifiers modifiers = control ? Qt::ControlModifier : Qt::NoModifier;
    QStringList read;
    int start = 0;
    int end = 0;
    // The first unit is read before any key is pressed, since the first press already moves past
    // it; without this the joined text would lack its beginning.
    read << reading->textAtOffset(0, unit, &start, &end);
    // The caret is done when it stands after the last character. The cap of 200 steps ends the
    // loop if it never gets there.
    for (int step = 0; step < 200 && reading->cursorPosition() < answer.size(); ++step) {
        const qsizetype moves = ear.caretMoves.size();
        QTest::keyClick(text, pressed, modifiers);
        // One key press must give exactly one caret event, and the event must carry the position
        // the text interface reports.
        QCOMPARE(ear.caretMoves.size(), moves + 1);
        QCOMPARE(ear.caretMoves.last().second, reading->cursorPosition());
        // At the very end there is no further unit to read, so the last move adds nothing.
        if (reading->cursorPosition() < answer.size())
            read << reading->textAtOffset(reading->cursorPosition(), unit, &start, &end);
    }
    // Tells a caret that reached the end from a loop that ran out of steps.
    QCOMPARE(reading->cursorPosition(), int(answer.size()));
    if (unit == QAccessible::LineBoundary) {
        // The line break alone gives two lines, so more than two proves that a wrapped line was
        // read as its own line.
        QVERIFY2(read.size() > 2 || size.width() > 1000, qPrintable(read.join(u'|')));
        // Joined with nothing between: each line must bring its own trailing space or break, with
        // no character skipped or read twice.
        QCOMPARE(read.join(QString()), answer);
        // A line break ends a line: none is read within one.
        for (const QString &line : std::as_const(read))
            QVERIFY2(!line.chopped(1).contains(u'\n'), qPrintable(line));
    } else {
        // Pieces are trimmed and empty ones dropped, so a stop on bare white space doesn't count
        // as a word.
        QStringList words;
        for (const QString &word : std::as_const(read))
            words << word.trimmed();
        words.removeAll(QString());
        QStringList expected = answer.split(QRegularExpression(QStringLiteral("[\\s]+")));
        // A word may come with or without its mark: "Cartas," and "Cartas" compare equal. A comma
        // read as a piece of its own still fails, as removing it leaves two spaces in a row.
        const QRegularExpression punctuation(QStringLiteral("[,.]"));
        QCOMPARE(words.join(u' ').remove(punctuation), expected.join(u' ').remove(punctuation));
    }
}

} // namespace velira

QTEST_MAIN(velira::TestAssistantScreenReader)
#include "test_assistant_screen_reader.moc"
