/*
 * Checks the look by rendering real widgets and reading their pixels and state: tinted icons,
 * themed buttons, the spinner and the keyboard focus. The theme is applied once to the whole
 * application before the tests, and they depend on it. Tests that read pixels or focus first wait
 * until the window is exposed or active. The focus test compares a picture taken before Tab with
 * one taken after it and counts the separate shapes that changed.
 */
#include "ui/buttons.h"
#include "ui/icons.h"
#include "ui/spinner.h"
#include "ui/theme.h"

#include <QApplication>
#include <QLineEdit>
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
    void focusShowsOneRing_data();
    void focusShowsOneRing();
};

// Qt Test calls this once, ahead of the other test functions.
void TestLook::initTestCase()
{
    Theme().apply(*qApp);
}

void TestLook::iconsAreTinted()
{
    const QColor gold(Theme::accentGold);
    // 24 logical pixels at a ratio of 2 make 48 real ones, and both sizes are checked below.
    const QPixmap pixmap = iconPixmap(u"home", gold, 24, 2.0);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), QSize(24, 24));
    QCOMPARE(pixmap.size(), QSize(48, 48));

    // Every drawn pixel carries the tint; the ground stays transparent.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Partly transparent edge pixels are left out, because their colour can shift by
            // rounding when alpha is multiplied in and out.
            if (c.alpha() == 255) {
                ++opaque;
                QCOMPARE(c.rgb(), gold.rgb());
            }
        }
    }
    // Without a minimum, a fully transparent pixmap would pass the loop above; 100 is a small
    // share of the 2304 pixels.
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
    // Near the right edge at half height, to hit the button's ground rather than its icon or text.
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
    // Hides the parent alone: the spinner has to notice that it is no longer visible although
    // nobody called hide() on it.
    holder.hide();
    QVERIFY(!spinner->isAnimating());
    holder.show();
    // No wait this time: the animation must start during show() itself.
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
    // The cache key identifies the icon's contents, so an equal key at the end shows that the same
    // icon came back, not a redrawn one.
    const qint64 idleIcon = button->icon().cacheKey();

    setButtonBusy(button, true);
    // The text changes after the spinner is in place, so the position checks below also cover a
    // spinner that had to follow the new label.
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
    // Checked straight away, so the spinner may not linger as a child until the event loop runs.
    QVERIFY(!button->findChild<Spinner *>());
    QCOMPARE(button->icon().cacheKey(), idleIcon);
}

// Buttons reached with Tab, as the keyboard reaches them: the focus shows
// as one ring, not the style's own frame inside the theme's.
void TestLook::focusShowsOneRing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("plain") << QStringLiteral("plain");
    QTest::newRow("filled") << QStringLiteral("filled");
    QTest::newRow("outlined") << QStringLiteral("outlined");
    QTest::newRow("text") << QStringLiteral("text");
    QTest::newRow("icon") << QStringLiteral("icon");
    // An icon button turned into a toggle and checked, as its switched-on look must not add a
    // second ring either.
    QTest::newRow("icon switched on") << QStringLiteral("on");
}

void TestLook::focusShowsOneRing()
{
    QFETCH(QString, kind);
    QWidget page;
    auto *column = new QVBoxLayout(&page);
    auto *before = new QLineEdit(&page);
    column->addWidget(before);
    QAbstractButton *button = nullptr;
    QString label = QStringLiteral("Fechar");
    if (kind == QLatin1String("icon") || kind == QLatin1String("on")) {
        QToolButton *tool = makeIconButton(u"close", QStringLiteral("Fechar"), QColor(Theme::accentGold));
        if (kind == QLatin1String("on")) {
            makeToggle(tool, u"close", QColor(Theme::accentGold));
            tool->setChecked(true);
        }
        button = tool;
        label.clear();
    } else if (kind == QLatin1String("plain")) {
        button = new QPushButton(label);
    } else {
        const ButtonVariant variant = kind == QLatin1String("filled") ? ButtonVariant::Filled
            : kind == QLatin1String("outlined")                       ? ButtonVariant::Outlined
                                                                      : ButtonVariant::Text;
        button = makeButton(variant, label);
    }
    // Aligned left so that the button keeps its own width instead of filling the column.
    column->addWidget(button, 0, Qt::AlignLeft);
    page.setAttribute(Qt::WA_StyledBackground);
    page.setProperty("surface", QStringLiteral("page"));
    page.show();
    QApplication::setActiveWindow(&page);
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // Focus starts on the field above, so the first picture shows the button unfocused and one Tab
    // leads to it.
    before->setFocus();
    QTRY_VERIFY(before->hasFocus());
    // Three pixels more on each side, to catch a ring drawn around the button's edge. The same
    // area is used for both pictures, so they can be compared pixel by pixel.
    const QRect area = button->geometry().adjusted(-3, -3, 3, 3);
    const QImage idle = page.grab(area).toImage();
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(button->hasFocus());
    const QImage focused = page.grab(area).toImage();
    QCOMPARE(focused.size(), idle.size());

    // The pixels the focus changed, in connected shapes: a ring is one,
    // a ring inside a ring two.
    const int width = focused.width();
    const int height = focused.height();
    QList<bool> changed(width * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QColor a = idle.pixelColor(x, y);
            const QColor b = focused.pixelColor(x, y);
            // Adds up the three channel differences: 8 in each makes 24 and counts as unchanged, 9
            // in each makes 27 and counts as changed.
            changed[y * width + x]
                = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 24;
        }
    }
    int rings = 0;
    // Flood fill: a changed pixel not yet visited starts a new shape, and the inner loop clears
    // everything connected to it, so each shape is met once.
    for (int start = 0; start < width * height; ++start) {
        if (!changed[start])
            continue;
        int size = 0;
        QList<int> open { start };
        changed[start] = false;
        while (!open.isEmpty()) {
            const int at = open.takeLast();
            ++size;
            // Diagonal neighbours count as connected, so a thin ring does not break apart at its
            // rounded corners.
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = at % width + dx;
                    const int y = at / width + dy;
                    // Column and row are tested before the index is used. With a width of 10, the
                    // right neighbour of pixel 19 has x = 10 and would become index 20, the start
                    // of the next row. Clearing the mark before the pixel is queued keeps it from
                    // being queued twice.
                    if (x >= 0 && y >= 0 && x < width && y < height && changed[y * width + x]) {
                        changed[y * width + x] = false;
                        open.append(y * width + x);
                    }
                }
            }
        }
        if (size >= 8) // not a stray pixel of smoothing
            ++rings;
    }
    // Zero would mean that the focus cannot be seen, two that a second frame is drawn apart from
    // the first.
    QCOMPARE(rings, 1);
}

QTEST_MAIN(TestLook)
#include "test_look.moc"
