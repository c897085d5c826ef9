#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/spinner.h"
#include "ui/theme.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace velira;

class TestLook : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void iconsAreTinted();
    void unknownIconIsNull();
    void themeFillsButtons();
    void spinnerTurnsOnlyWhileShown();
    void busyButtonShowsSpinnerInPlaceOfIcon();
};

void TestLook::initTestCase()
{
    Theme().apply(*qApp);
}

void TestLook::iconsAreTinted()
{
    const QColor gold(Theme::accentGold);
    const QPixmap pixmap = iconPixmap(u"home", gold, 24, 2.0);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(24, 24));
    QCOMPARE(pixmap.size(), QSize(48, 48));

    // Every drawn pixel carries the tint; the ground stays transparent.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() == 255) {
                ++opaque;
                QCOMPARE(c.rgb(), gold.rgb());
            }
        }
    }
    QVERIFY(opaque > 100);
    QCOMPARE(image.pixelColor(0, 0).alpha(), 0);

    const QIcon red = icon(u"favorite", QColor(0xFFE57373));
    QVERIFY(!red.isNull());
    QCOMPARE(red.name(), QStringLiteral("favorite"));
    QVERIFY(iconNames().contains(QStringLiteral("cloud_off_outline")));
}

void TestLook::unknownIconIsNull()
{
    QVERIFY(!hasIcon(u"no_such_icon"));
    QVERIFY(icon(u"no_such_icon", Qt::white).isNull());
    QVERIFY(iconPixmap(u"no_such_icon", Qt::white, 24).isNull());
}

void TestLook::themeFillsButtons()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *filled = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar e ler"), u"menu_book");
    auto *outlined = makeButton(ButtonVariant::Outlined, QStringLiteral("Comprar na Amazon"), u"open_in_new");
    column->addWidget(filled);
    column->addWidget(outlined);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QImage filledImage = filled->grab().toImage();
    const QImage outlinedImage = outlined->grab().toImage();
    const QPoint inside(filledImage.width() - 6, filledImage.height() / 2);
    QCOMPARE(filledImage.pixelColor(inside).rgb(), QColor(Theme::accentGold).rgb());
    QVERIFY(outlinedImage.pixelColor(inside).rgb() != QColor(Theme::accentGold).rgb());
    QCOMPARE(filled->property("variant").toString(), QStringLiteral("filled"));
    QCOMPARE(outlined->property("variant").toString(), QStringLiteral("outlined"));
}

void TestLook::spinnerTurnsOnlyWhileShown()
{
    QWidget holder;
    auto *spinner = new Spinner(28, &holder);
    QVERIFY(!spinner->isAnimating());
    holder.show();
    QVERIFY(QTest::qWaitForWindowExposed(&holder));
    QVERIFY(spinner->isAnimating());
    holder.hide();
    QVERIFY(!spinner->isAnimating());
    holder.show();
    QVERIFY(spinner->isAnimating());
    spinner->hide();
    QVERIFY(!spinner->isAnimating());
}

void TestLook::busyButtonShowsSpinnerInPlaceOfIcon()
{
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *button = makeButton(ButtonVariant::Filled, QStringLiteral("Entrar e ler"), u"menu_book");
    column->addWidget(button);
    page.resize(360, 80);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    const qint64 idleIcon = button->icon().cacheKey();

    setButtonBusy(button, true);
    button->setText(QStringLiteral("Entrando..."));
    button->setEnabled(false);

    QVERIFY(isButtonBusy(button));
    auto *spinner = button->findChild<Spinner *>();
    QVERIFY(spinner);
    QVERIFY(spinner->isAnimating());
    QVERIFY(button->rect().contains(spinner->geometry()));
    QVERIFY(spinner->geometry().center().x() < button->width() / 2); // before the text
    QCOMPARE(spinner->color(), QColor(Theme::black));

    setButtonBusy(button, false);
    QVERIFY(!isButtonBusy(button));
    QVERIFY(!button->findChild<Spinner *>());
    QCOMPARE(button->icon().cacheKey(), idleIcon);
}

QTEST_MAIN(TestLook)
#include "test_look.moc"
