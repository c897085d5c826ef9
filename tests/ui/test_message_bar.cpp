#include "ui/message_bar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace velira;

class TestMessageBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void standardDurationIsFourSeconds();
    void newMessageReplacesAndHidesAfterDuration();
    void helperFindsWindowBar();
    void helperCreatesBarWhenMissing();
};

void TestMessageBar::standardDurationIsFourSeconds()
{
    QCOMPARE(MessageBar::standardDuration, 4000ms);
}

void TestMessageBar::newMessageReplacesAndHidesAfterDuration()
{
    QWidget window;
    window.resize(420, 600);
    auto *bar = new MessageBar(&window, 80ms);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy dismissed(bar, &MessageBar::dismissed);

    bar->showMessage(QStringLiteral("Primeira"));
    QVERIFY(bar->isShowing());
    bar->showMessage(QStringLiteral("Sua Biblioteca VELIRA já está atualizada."));

    QCOMPARE(bar->text(), QStringLiteral("Sua Biblioteca VELIRA já está atualizada."));
    QCOMPARE(window.findChildren<MessageBar *>().size(), 1);
    QCOMPARE(dismissed.size(), 0);
    // It sits at the bottom of the window, inside it.
    QVERIFY(bar->geometry().bottom() < window.height());
    QVERIFY(bar->geometry().top() > window.height() / 2);

    QVERIFY(QTest::qWaitFor([bar] { return !bar->isShowing(); }));
    QCOMPARE(dismissed.size(), 1); // one dismissal for the two messages
    QCOMPARE(bar->text(), QString());
}

void TestMessageBar::helperFindsWindowBar()
{
    QWidget window;
    auto *bar = new MessageBar(&window, 60s);
    auto *deep = new QLabel(new QWidget(&window));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    showMessage(deep, QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA."));

    QCOMPARE(MessageBar::of(deep), bar);
    QCOMPARE(bar->text(), QStringLiteral("Nova obra adicionada à sua Biblioteca VELIRA."));
}

void TestMessageBar::helperCreatesBarWhenMissing()
{
    QWidget window;
    auto *child = new QLabel(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    showMessage(child, QStringLiteral("Não foi possível abrir este endereço."));

    MessageBar *bar = MessageBar::of(child);
    QVERIFY(bar);
    QCOMPARE(bar->parentWidget(), &window);
    QCOMPARE(bar->duration(), MessageBar::standardDuration);
    QCOMPARE(bar->text(), QStringLiteral("Não foi possível abrir este endereço."));
}

QTEST_MAIN(TestMessageBar)
#include "test_message_bar.moc"
