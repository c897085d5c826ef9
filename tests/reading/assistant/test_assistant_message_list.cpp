// The conversation list on its own: a long conversation takes one more
// answer without laying out again the bubbles it already had, and the new
// bubble is in view, selectable, flaggable and reachable from the keyboard
// and by screen readers.
#include "screens/reading/assistant/assistant_bubble.h"
#include "screens/reading/assistant/assistant_message_list.h"
#include "ui/theme.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace velira;

namespace {

// Even numbers are the reader's questions, odd ones the answers, each carrying the question before
// it. The length of answers varies with the number: message 1 repeats the text twice, message 3
// once and message 5 three times, so bubbles differ in height.
AssistantMessage message(int i)
{
    static const QString answer = QStringLiteral(
        "Para começar, recomendo Mar de Cartas: contos curtos sobre cartas que nunca chegaram ao destino. ");
    if (i % 2 == 0)
        return { QStringLiteral("Pergunta número %1 sobre livros?").arg(i), true, {} };
    return { answer.repeated(1 + i % 3), false,
             QStringLiteral("Pergunta número %1 sobre livros?").arg(i - 1) };
}

void settle()
{
    // Layout requests are delivered first, for every object; whatever they post in turn, such as
    // moves and repaints, is handled by the pass after.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

// Counts what lays out or moves the widgets it watches.
class LayoutWatch : public QObject
{
public:
    // Running totals since watch was called. The first three should stay at zero for bubbles that
    // are left alone; documents counts what was hooked, so that a zero in textLayouts can be
    // trusted to mean something.
    int layouts = 0;
    int geometries = 0;
    int textLayouts = 0;
    int documents = 0;

    // Hooks the widget and the children it has at this moment; children made later go unnoticed.
    // Call it once the widgets are laid out, or their first layout is counted too.
    void watch(QWidget *widget)
    {
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
        // A selectable label keeps its text in a document; measuring the
        // label at a width lays that document out again.
        for (QTextDocument *document : widget->findChildren<QTextDocument *>()) {
            ++documents;
            // The layout emits update when part of the document needs drawing again, which a new
            // layout causes, so the count shows text work that sends no event to the widget.
            connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this,
                    [this] { ++textLayouts; });
        }
    }

protected:
    // Returning false lets each event go on to its widget, so watching does not change what is
    // watched.
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            ++layouts;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            ++geometries;
            break;
        default:
            break;
        }
        return false;
    }
};

// What a screen reader reads of the window's focus: the focused object's
// name and description, found as it finds them.
QString readOnFocus(QWidget *window)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(window);
    QAccessibleInterface *focus = face ? face->focusChild() : nullptr;
    // The interface found must also report itself as focused. Otherwise a marker comes back that
    // matches no bubble, and the comparison fails with a readable text instead of a crash.
    if (!focus || !focus->state().focused)
        return QStringLiteral("<no focus>");
    // For a bubble this gives the speaker and the words, for example "Sua mensagem|Qual livro
    // combina comigo?".
    return focus->text(QAccessible::Name) + u'|' + focus->text(QAccessible::Description);
}

// The focused widget, as a test reads it.
QString focusName(const QList<QWidget *> &known, const QStringList &names)
{
    // The two lists run in parallel: the position of the focused widget in known picks its name,
    // so both must grow together.
    const qsizetype at = known.indexOf(QApplication::focusWidget());
    return at < 0 ? QStringLiteral("<elsewhere>") : names.at(at);
}

} // namespace

class TestAssistantMessageList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appendLeavesEarlierBubblesAlone_data();
    void appendLeavesEarlierBubblesAlone();
    void everyBubbleReadByKeyboard();
};

void TestAssistantMessageList::appendLeavesEarlierBubblesAlone_data()
{
    QTest::addColumn<QSize>("size");
    // A wide and a narrow window, since the same text wraps into a different number of lines in
    // each.
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("400x700") << QSize(400, 700);
}

void TestAssistantMessageList::appendLeavesEarlierBubblesAlone()
{
    QFETCH(QSize, size);
    // An odd number on purpose of the checks below: of messages 0 to 998 the last is a question
    // and 997 is an answer with a flag, and the new answer gets index 999.
    constexpr int earlier = 999;
    QWidget window;
    window.resize(size);
    auto *list = new AssistantMessageList(&window);
    // The window has no layout, so the list is sized by hand to fill it.
    list->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A long conversation, read to its end.
    for (int i = 0; i < earlier; ++i)
        list->append(message(i));
    // Scrolls to the end without waiting for the glide: the queued scroll has to start first, then
    // a running animation is set to its last moment, and settle delivers the events this caused.
    const auto toEnd = [list] {
        list->scrollToEnd();
        QTRY_VERIFY(!list->isScrollQueued());
        if (list->scrollAnimation().state() == QAbstractAnimation::Running)
            list->scrollAnimation().setCurrentTime(list->scrollAnimation().duration());
        settle();
    };
    toEnd();

    // Watching starts only after the long conversation has come to rest, so the layouts that built
    // it are not counted.
    LayoutWatch watch;
    for (int i = 0; i < earlier; ++i)
        watch.watch(list->bubble(i));
    const AssistantMessage last { QStringLiteral("A última resposta, com a pergunta que ela responde."),
                                  false, QStringLiteral("E a última pergunta?") };
    list->append(last);
    toEnd();
    // One document for each earlier bubble was hooked. If none had been found, the zero for text
    // layouts below would prove nothing.
    QCOMPARE(watch.documents, earlier);
    QCOMPARE(watch.textLayouts, 0);
    QCOMPARE(watch.layouts, 0);
    // Move events tell of a position within the parent, so scrolling the whole content does not
    // count, while a bubble shifted among its neighbours does.
    QCOMPARE(watch.geometries, 0);

    QCOMPARE(list->count(), earlier + 1);
    AssistantBubble *bubble = list->bubble(earlier);
    QCOMPARE(bubble->message(), last);
    QVERIFY(bubble->isVisible());
    // Whole in view at the end of the list.
    const QRect inViewport(bubble->mapTo(list->viewport(), QPoint(0, 0)), bubble->size());
    // The bubble's rectangle is mapped into the viewport and has to lie wholly inside it; on
    // failure the message gives position and size.
    QVERIFY2(list->viewport()->rect().contains(inViewport),
             qPrintable(QStringLiteral("%1,%2 %3x%4")
                            .arg(inViewport.x())
                            .arg(inViewport.y())
                            .arg(inViewport.width())
                            .arg(inViewport.height())));
    QCOMPARE(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());

    // Selectable and read out.
    QLabel *text = bubble->textLabel();
    QCOMPARE(text->text(), last.text);
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);
    QAccessibleInterface *readOut = QAccessible::queryAccessibleInterface(text);
    QVERIFY(readOut);
    // The accessible name says who speaks; the words themselves are read as the description.
    QCOMPARE(readOut->text(QAccessible::Name), QStringLiteral("Resposta do Assistente VELIRA"));

    // Tab goes from the previous answer's flag through the reader's
    // question and this answer to this one's flag, which flags it.
    QPushButton *flag = bubble->flagButton();
    QVERIFY(flag && flag->isVisible());
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Index 997, the answer before the last question. Its flag is the last stop ahead of question
    // 998, which has no flag of its own, so a single Tab leads from there to the new answer.
    QPushButton *previous = list->bubble(earlier - 2)->flagButton();
    QVERIFY(previous);
    previous->setFocus(Qt::TabFocusReason);
    QTest::keyClick(previous, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list->bubble(earlier - 1)->textLabel());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), text);
    QTest::keyClick(text, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), flag);
    QSignalSpy flagged(list, &AssistantMessageList::flagRequested);
    QTest::keyClick(flag, Qt::Key_Space);
    QCOMPARE(flagged.size(), 1);
    // The signal's first argument is the index of the flagged bubble, here 999.
    QCOMPARE(flagged.first().first().toInt(), earlier);
}

void TestAssistantMessageList::everyBubbleReadByKeyboard()
{
    // The conversation between two other controls, as on the screen.
    QWidget window;
    window.resize(420, 700);
    auto *column = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("Voltar"), &window);
    auto *list = new AssistantMessageList(&window);
    auto *after = new QLineEdit(&window);
    column->addWidget(before);
    column->addWidget(list, 1);
    column->addWidget(after);
    // Only the third message is an answer that carries a question, so it alone gets a flag button.
    // Its line break also matters for the selection and copy checks at the end.
    const QList<AssistantMessage> messages {
        { QStringLiteral(
              "Olá! Sou o Assistente VELIRA. Posso indicar uma leitura, explicar uma obra, comparar "
              "livros ou ajudar com o acesso."),
          false,
          {} },
        { QStringLiteral("Qual livro combina comigo?"), true, {} },
        { QStringLiteral("Sem conexão com a internet.\nVocê também pode usar o suporte VELIRA pelo perfil."),
          false, QStringLiteral("Qual livro combina comigo?") },
        { QStringLiteral(
              "As compras estão temporariamente desabilitadas no VELIRA Leitor. Sua Biblioteca e as "
              "obras já adquiridas continuam disponíveis."),
          false,
          {} },
    };
    for (const AssistantMessage &message : messages)
        list->append(message);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // The expected walk is built from the bubbles themselves: before, bubble 0, bubble 1, bubble
    // 2, flag 2, bubble 3, after. known and names gain an entry together, as focusName needs.
    QList<QWidget *> known { before, after };
    QStringList names { QStringLiteral("before"), QStringLiteral("after") };
    QStringList forward { QStringLiteral("before") };
    for (int i = 0; i < list->count(); ++i) {
        known << list->bubble(i)->textLabel();
        names << QStringLiteral("bubble %1").arg(i);
        forward << names.last();
        if (QPushButton *flag = list->bubble(i)->flagButton()) {
            known << flag;
            names << QStringLiteral("flag %1").arg(i);
            forward << names.last();
        }
    }
    forward << QStringLiteral("after");

    // Tab walks every bubble in order, Shift+Tab walks them back.
    QStringList told;
    before->setFocus(Qt::TabFocusReason);
    QStringList reached { focusName(known, names) };
    // Bounded by the expected number of stops instead of the arrival at the last control, so a
    // focus caught in a loop ends in a failed comparison and not in an endless test.
    while (reached.size() < forward.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached << focusName(known, names);
        told << readOnFocus(&window);
    }
    QCOMPARE(reached, forward);
    // Starts from the control the forward walk ended on.
    QStringList back { focusName(known, names) };
    while (back.size() < forward.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        back << focusName(known, names);
    }
    // Reversed in place, as the forward order is not needed again.
    std::reverse(forward.begin(), forward.end());
    QCOMPARE(back, forward);

    // Each bubble's words are read when it gets the focus, after who speaks.
    for (int i = 0; i < list->count(); ++i) {
        const QString speaker = messages.at(i).fromUser ? QStringLiteral("Sua mensagem")
                                                        : QStringLiteral("Resposta do Assistente VELIRA");
        // The entry must match as a whole, line break included; part of the words would not do.
        QVERIFY2(told.contains(speaker + u'|' + messages.at(i).text), qPrintable(told.join(u'\n')));
    }

    // Selected and copied from the keyboard alone.
    for (int i = 0; i < list->count(); ++i) {
        QLabel *text = list->bubble(i)->textLabel();
        text->setFocus(Qt::TabFocusReason);
        QVERIFY(text->hasFocus());
        // From the first word to the end of its line, then all of it.
        QTest::keyClick(text, Qt::Key_End, Qt::ShiftModifier);
        // Shift+End stops at the end of the shown line, and a wrapped text has several, so the
        // selection need only be a beginning of the message.
        QVERIFY2(text->hasSelectedText() && messages.at(i).text.startsWith(text->selectedText()),
                 qPrintable(text->selectedText()));
        // Emptied for each bubble, so a copy that did nothing cannot pass on what was there
        // before.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(text, Qt::Key_A, Qt::ControlModifier);
        // A selection holds a line break as a paragraph separator, which is turned back before
        // comparing. The clipboard text below is expected to hold a plain line break already.
        QCOMPARE(text->selectedText().replace(QChar::ParagraphSeparator, u'\n'), messages.at(i).text);
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), messages.at(i).text);
    }
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Applied before any widget is built, so the tests measure and lay out themed widgets.
    Theme().apply(app);
    TestAssistantMessageList test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_assistant_message_list.moc"
