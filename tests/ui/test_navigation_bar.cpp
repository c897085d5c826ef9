/*
 * Checks the navigation bar with a fixed list of five destinations. A click must report the index
 * and restyle the buttons, while setting the index from code must restyle them without a signal.
 * The theme is applied to the application once, before the tests, and the colours expected of the
 * buttons come from its constants.
 */
#include "ui/navigation_bar.h"
#include "ui/theme.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace velira;

class TestNavigationBar : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void choosingEmitsAndRestyles();
    void settingIndexDoesNotEmit();

private:
    // The tests address entries by position, so the order matters: 2 is Loja and 4 is Perfil.
    static QList<NavigationDestination> destinations();
};

// Qt Test calls this by its name, once, ahead of the first test.
void TestNavigationBar::initTestCase()
{
    Theme().apply(*qApp);
}

QList<NavigationDestination> TestNavigationBar::destinations()
{
    return { { QStringLiteral("Início"), QStringLiteral("home_outline"), QStringLiteral("home") },
             { QStringLiteral("Ler"), QStringLiteral("auto_stories_outline"),
               QStringLiteral("auto_stories") },
             { QStringLiteral("Loja"), QStringLiteral("storefront_outline"), QStringLiteral("storefront") },
             { QStringLiteral("Clube"), QStringLiteral("workspace_premium_outline"),
               QStringLiteral("workspace_premium") },
             { QStringLiteral("Perfil"), QStringLiteral("person_outline"), QStringLiteral("person") } };
}

void TestNavigationBar::choosingEmitsAndRestyles()
{
    NavigationBar bar(destinations());
    bar.resize(420, 72);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    QSignalSpy chosen(&bar, &NavigationBar::destinationChosen);

    // Nothing has been chosen yet: the first destination starts out selected.
    QCOMPARE(bar.currentIndex(), 0);
    QCOMPARE(bar.button(0)->icon().name(), QStringLiteral("home"));
    QCOMPARE(bar.button(2)->icon().name(), QStringLiteral("storefront_outline"));

    QTest::mouseClick(bar.button(2), Qt::LeftButton);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.last().first().toInt(), 2);
    QCOMPARE(bar.currentIndex(), 2);

    // All the buttons are checked, not just the clicked one, so button 0 must have lost its
    // selected look.
    for (int i = 0; i < bar.count(); ++i) {
        const bool selected = i == 2;
        QToolButton *button = bar.button(i);
        // A property that does not exist also reads as false, so only the selected button proves
        // that it is set.
        QCOMPARE(button->property("selected").toBool(), selected);
        QCOMPARE(button->font().bold(), selected);
        QCOMPARE(button->palette().color(QPalette::ButtonText),
                 QColor(selected ? Theme::accentGold : Theme::mutedText));
        // For example, button 2 now shows storefront and button 0 is back to home_outline.
        QCOMPARE(button->icon().name(), selected ? destinations()[i].selectedIcon : destinations()[i].icon);
    }

    // Choosing the selected destination again is reported too.
    QTest::mouseClick(bar.button(2), Qt::LeftButton);
    QCOMPARE(chosen.size(), 2);
    QCOMPARE(chosen.last().first().toInt(), 2);
}

void TestNavigationBar::settingIndexDoesNotEmit()
{
    NavigationBar bar(destinations());
    QSignalSpy chosen(&bar, &NavigationBar::destinationChosen);
    // The last valid index of five.
    bar.setCurrentIndex(4);
    QCOMPARE(bar.currentIndex(), 4);
    QCOMPARE(bar.button(4)->icon().name(), QStringLiteral("person"));
    QCOMPARE(bar.button(0)->icon().name(), QStringLiteral("home_outline"));
    QCOMPARE(chosen.size(), 0);
    bar.setCurrentIndex(7); // out of range is ignored
    // An index out of range is neither clamped nor does it clear the selection: 4 stays.
    QCOMPARE(bar.currentIndex(), 4);
}

QTEST_MAIN(TestNavigationBar)
#include "test_navigation_bar.moc"
