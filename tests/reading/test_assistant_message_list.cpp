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
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>

using namespace velira;

namespace {

// Even numbers are questions; odd ones are answers that carry the question before them. An answer
// repeats its sentence 1 + i % 3 times, so message 1 has it twice, message 3 once and message 5
// three times, which gives the bubbles different heights.
AssistantMessage message(int i)
{
    static const QString answer = QStringLiteral(
        "Para começar, recomendo Mar de Cartas: contos curtos sobre cartas que nunca chegaram ao destino. ");
    if (i % 2 == 0)
        return { QStringLiteral("Pergunta número %1 sobre livros?").arg(i), true, {} };
    return { answer.repeated(1 + i % 3), false,
             QStringLiteral("Pergunta número %1 sobre livros?").arg(i - 1) };
}

// Delivers the layout requests already posted, then handles the events that follow from them, so
// that sizes and positions are final when it returns.
void settle()
{
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QApplication::processEvents();
}

// Counts what lays out or moves the widgets it watches.
class LayoutWatch : public QObject
{
public:
    int layouts = 0;
    int geometries = 0;
    int textLayouts = 0;
    // How many text documents were found. It shows that a zero in textLayouts comes from quiet
    // documents and not from having watched none.
    int documents = 0;

    void watch(QWidget *widget)
    {
        // The filter goes on the bubble and on its descendants at every depth. Widgets added to a
        // bubble after this call are not counted.
        widget->installEventFilter(this);
        for (QWidget *child : widget->findChildren<QWidget *>())
            child->installEventFilter(this);
        // A selectable label keeps its text in a document; measuring the
        // label at a width lays that document out again.
        for (QTextDocument *document : widget->findChildren<QTextDocument *>()) {
            ++documents;
            connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, this,
                    [this] { ++textLayouts; });
        }
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::LayoutRequest:
            // Qt posts this event to a widget whose layout has been invalidated, so it counts even
            // when no size changes in the end.
            ++layouts;
            break;
        case QEvent::Move:
        case QEvent::Resize:
            ++geometries;
            break;
        default:
            break;
        }
        // False passes the event on to its widget, so watching does not change what is measured.
        return false;
    }
};

} // namespace

class TestAssistantMessageList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void appendLeavesEarlierBubblesAlone_data();
    void appendLeavesEarlierBubblesAlone();
};

void TestAssistantMessageList::appendLeavesEarlierBubblesAlone_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("400x700") << QSize(400, 700);
}

void TestAssistantMessageList::appendLeavesEarlierBubblesAlone()
{
    QFETCH(QSize, size);
    // Odd on purpose of the numbering: messages 0 to 998 end with a question, and the answer added
    // later gets index 999.
    constexpr int earlier = 999;
    QWidget window;
    window.resize(size);
    auto *list = new AssistantMessageList(&window);
    list->setGeometry(window.rect());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A long conversation, read to its end.
    for (int i = 0; i < earlier; ++i)
        list->append(message(i));
    // The scroll is first queued and may then be animated. Waiting for the queue to empty comes
    // first, since before that there may be no running animation to move to its end.
    const auto toEnd = [list] {
        list->scrollToEnd();
        QTRY_VERIFY(!list->isScrollQueued());
        if (list->scrollAnimation().state() == QAbstractAnimation::Running)
            list->scrollAnimation().setCurrentTime(list->scrollAnimation().duration());
        settle();
    };
    // The first layout of the long conversation has to be finished before the watch starts, or its
    // late events would be counted against the append.
    toEnd();

    LayoutWatch watch;
    for (int i = 0; i < earlier; ++i)
        watch.watch(list->bubble(i));
    const AssistantMessage last { QStringLiteral("A última resposta, com a pergunta que ela responde."),
                                  false, QStringLiteral("E a última pergunta?") };
    list->append(last);
    toEnd();
    // One document for each earlier bubble, questions included. The three zeros below cover both
    // the append and the scroll to the new end.
    QCOMPARE(watch.documents, earlier);
    QCOMPARE(watch.textLayouts, 0);
    QCOMPARE(watch.layouts, 0);
    QCOMPARE(watch.geometries, 0);

    QCOMPARE(list->count(), earlier + 1);
    AssistantBubble *bubble = list->bubble(earlier);
    QCOMPARE(bubble->message(), last);
    QVERIFY(bubble->isVisible());
    // Whole in view at the end of the list.
    const QRect inViewport(bubble->mapTo(list->viewport(), QPoint(0, 0)), bubble->size());
    // The bubble's rectangle is taken in viewport coordinates, so a bubble cut off at any edge
    // fails; the message then gives its position and size.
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
    // The accessible name tells who is speaking, while the label's own text remains the answer.
    QCOMPARE(readOut->text(QAccessible::Name), QStringLiteral("Resposta do Assistente VELIRA"));

    // Tab goes from the previous answer's flag to this one's, which flags it.
    QPushButton *flag = bubble->flagButton();
    QVERIFY(flag && flag->isVisible());
    // Keyboard focus needs an active window: without one, QApplication::focusWidget() would not
    // give the flag after Tab.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Bubble 998 is a question, so the nearest earlier answer is 999 - 2 = 997. Tab from its flag
    // has to reach the new one with no stop in between.
    QPushButton *previous = list->bubble(earlier - 2)->flagButton();
    QVERIFY(previous);
    previous->setFocus(Qt::TabFocusReason);
    QTest::keyClick(previous, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), flag);
    QSignalSpy flagged(list, &AssistantMessageList::flagRequested);
    QTest::keyClick(flag, Qt::Key_Space);
    QCOMPARE(flagged.size(), 1);
    // The signal's first argument is the index of the flagged message, here 999.
    QCOMPARE(flagged.first().first().toInt(), earlier);
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Applied before the test runs, so the widgets it makes are created under the application's
    // theme.
    Theme().apply(app);
    TestAssistantMessageList test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_assistant_message_list.moc"
