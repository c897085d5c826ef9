// The reader's bars in the application's look: the switches show when they
// are on, and at every width the toolbar shows its controls whole, none
// over another.
#include "reader_fixture.h"
#include "reader_window.h"
#include "screens/reading/aloud/read_aloud.h"
#include "screens/reading/reader/reader_toolbar.h"
#include "screens/reading/view/thumbnail_panel.h"
#include "ui/theme.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeView>

using namespace velira;

namespace {

// The colour a button shows around its icon.
QColor groundOf(QToolButton *button)
{
    // The picture is taken from the window, not the button, so a button that paints no ground of
    // its own gives the colour of the bar behind it.
    QWidget *window = button->window();
    const QImage shot
        = window->grab(QRect(button->mapTo(window, QPoint(0, 0)), button->size())).toImage();
    // The sample sits halfway across and 4 logical pixels down, in the strip above the icon. The
    // picture is in device pixels, so the 4 is scaled: row 4 at a ratio of 1, row 6 at 1.5, row 8
    // at 2.
    return shot.pixelColor(QPoint(shot.width() / 2, qRound(4 * shot.devicePixelRatio())));
}

bool isGold(const QColor &colour)
{
    // Strong red and green with clearly less blue. White (255, 255, 255) and a light grey such as
    // (200, 200, 200) pass the first two tests and fail on blue; (220, 170, 60) passes all three.
    // The bounds themselves are outside, so a red of 180 is not gold.
    return colour.red() > 180 && colour.green() > 130 && colour.blue() < 140;
}

} // namespace

// Both tests run from tables of rows, and each row opens a reader of its own at the window size it
// needs.
class TestReaderChrome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The colours are asserted against the application's theme, so it goes on before the first
    // test.
    void initTestCase() { Theme().apply(*qApp); }

    void switchesShowWhenOn_data()
    {
        // The row is named by what the reader sees; the column holds the object name findChild()
        // looks the button up by.
        QTest::addColumn<QString>("button");
        QTest::newRow("Sumário") << QStringLiteral("readerOutlineToggle");
        QTest::newRow("Miniaturas das páginas") << QStringLiteral("readerThumbnailsToggle");
        QTest::newRow("Duas páginas") << QStringLiteral("readerTwoPagesToggle");
        QTest::newRow("Ajustar à largura") << QStringLiteral("readerFitWidth");
        QTest::newRow("Página inteira") << QStringLiteral("readerFitPage");
    }

    void switchesShowWhenOn()
    {
        QFETCH(QString, button);
        // The bar leaves controls out when it is narrow. At 1366 the switches that depend on width
        // are in it: the toolbar test asks for them from 1024 up.
        ServedReader reader(bookWithOutline().bytes(), readableBook(), { 1366, 768 });
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        auto *toggle = screen->findChild<QToolButton *>(button);
        QVERIFY(toggle);
        QTRY_VERIFY(toggle->isVisible()); // the outline's comes with the outline
        // The two fits do not switch off when pressed again, so they take another way to the off
        // state here and other checks below.
        const bool fit = button == QLatin1String("readerFitWidth") || button == QLatin1String("readerFitPage");

        // Off: a zoom of the reader's own follows neither fit.
        if (fit)
            QTest::keyClick(pages, Qt::Key_Plus, Qt::ControlModifier);
        else if (toggle->isChecked())
            toggle->click();
        QVERIFY(!toggle->isChecked());
        // The colour when off is the control: without it, a button that is gold in both states
        // would pass.
        const QColor off = groundOf(toggle);
        QVERIFY2(!isGold(off), qPrintable(off.name()));

        toggle->click();
        QVERIFY(toggle->isChecked());
        const QColor on = groundOf(toggle);
        QVERIFY2(isGold(on), qPrintable(on.name()));
        QVERIFY(toggle->isCheckable()); // a screen reader says "pressed"

        // The switch says what the reader shows.
        if (button == QLatin1String("readerOutlineToggle"))
            QVERIFY(screen->findChild<QTreeView *>(QStringLiteral("readerOutline"))->isVisible());
        else if (button == QLatin1String("readerThumbnailsToggle"))
            QVERIFY(screen->findChild<ThumbnailPanel *>()->isVisible());
        else if (button == QLatin1String("readerTwoPagesToggle"))
            QVERIFY(pages->twoPagesWanted());
        // The fits exclude each other, so the mode the pages are in and the state of the other
        // button are both checked.
        if (fit) {
            const bool width = button == QLatin1String("readerFitWidth");
            QCOMPARE(pages->zoomMode(), width ? PageView::ZoomMode::FitWidth : PageView::ZoomMode::FitPage);
            auto *other = screen->findChild<QToolButton *>(width ? QStringLiteral("readerFitPage")
                                                                 : QStringLiteral("readerFitWidth"));
            QVERIFY(!other->isChecked());
            // Pressed again, it fits again and stays on; the keys say the same.
            toggle->click();
            QVERIFY(toggle->isChecked());
            // A zoom step from the keyboard leaves the fit, and the switch has to follow although
            // nobody clicked it.
            QTest::keyClick(pages, Qt::Key_Minus, Qt::ControlModifier);
            QVERIFY(!toggle->isChecked());
            // Ctrl+0 brings back the fit to the width only, so the row for the whole page ends
            // with the switch off.
            if (width) {
                QTest::keyClick(pages, Qt::Key_0, Qt::ControlModifier);
                QVERIFY(toggle->isChecked());
            }
        } else {
            // Unlike a fit, a plain switch goes off on the second press and loses its gold again.
            toggle->click();
            QVERIFY(!toggle->isChecked());
            QVERIFY(!isGold(groundOf(toggle)));
        }
    }

    // Between a phone-narrow window and a wide one, and while reading aloud
    // adds its stop button: what the bar shows lies whole inside it, none
    // over another, and the page field shows all it says.
    void toolbarKeepsEveryControlWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("reading");
        for (const int width : { 400, 450, 500, 550, 600, 650, 700, 800, 1024, 1366 })
            QTest::addRow("%d", width) << width << false;
        // Reading adds a button, so the narrow widths are tried again with less room to spare.
        for (const int width : { 450, 500, 600, 700 })
            QTest::addRow("%d, reading aloud", width) << width << true;
    }

    void toolbarKeepsEveryControlWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, reading);
        // The 164 pages give the page field a three-digit total, a long text to find room for.
        ServedReader reader(bookWithOutline(164).bytes(), readableBook(), { width, 800 });
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        ReaderToolbar *toolbar = screen->body()->toolbar();
        if (reading) {
            screen->findChild<QToolButton *>(QStringLiteral("readAloudPlay"))->click();
            QTRY_VERIFY(screen->findChild<QToolButton *>(QStringLiteral("readAloudStop"))->isVisibleTo(toolbar));
        }
        // The controls are gathered anew at each call, because the bar may still be hiding some
        // while it settles. The line edit inside the page field is neither a button nor a spin
        // box, so it does not count as lying over its own field.
        const auto controls = [toolbar] {
            QList<QWidget *> shown;
            for (QWidget *control : toolbar->findChildren<QWidget *>()) {
                if (control->isVisibleTo(toolbar)
                    && (qobject_cast<QAbstractButton *>(control) || qobject_cast<QAbstractSpinBox *>(control)))
                    shown.append(control);
            }
            return shown;
        };
        // A control's own geometry is relative to its direct parent; mapping to the toolbar makes
        // nested ones comparable.
        const auto place = [toolbar](QWidget *control) {
            return QRect(control->mapTo(toolbar, QPoint(0, 0)), control->size());
        };
        // Once the bar has settled at this width.
        const auto apart = [&] {
            const QList<QWidget *> all = controls();
            for (QWidget *control : all) {
                for (QWidget *other : all) {
                    // Neighbours that merely touch do not intersect: one 10 wide at x 0 ends at
                    // pixel 9, and the next may start at 10.
                    if (other != control && place(other).intersects(place(control)))
                        return false;
                }
            }
            return true;
        };
        QTRY_VERIFY(apart());
        // Repeats the test of apart() with names for the failure message, and adds that each
        // control lies inside the bar. Comparing with the ones already taken covers each pair
        // once.
        QList<std::pair<QString, QRect>> taken;
        for (QWidget *control : controls()) {
            const QRect at = place(control);
            const QString name = control->objectName();
            QVERIFY2(toolbar->rect().contains(at), qPrintable(name));
            for (const auto &[otherName, other] : std::as_const(taken))
                QVERIFY2(!other.intersects(at), qPrintable(name + QStringLiteral(" over ") + otherName));
            taken.append({ name, at });
        }
        // What always stays.
        for (const char *kept : { "readerFitWidth", "readerPaperButton", "readerSearchToggle", "readAloudPlay",
                                  "readerPageField" })
            QVERIFY2(toolbar->findChild<QWidget *>(QLatin1String(kept))->isVisibleTo(toolbar), kept);
        auto *field = toolbar->findChild<QAbstractSpinBox *>(QStringLiteral("readerPageField"));
        // text() includes the field's prefix and suffix, so the whole wording is measured against
        // the inner line edit, not against the frame with its buttons.
        const int needed = field->fontMetrics().horizontalAdvance(field->text());
        QVERIFY2(field->findChild<QLineEdit *>()->width() >= needed, qPrintable(field->text()));
        // A wide window keeps everything, the page field's word too.
        if (width >= 1024) {
            // Narrower bars may word the field differently; there only the fit of what it says is
            // asked for.
            QCOMPARE(field->text(), QStringLiteral("Página 1 de 164"));
            for (const char *shown : { "readerZoomIn", "readerZoomOut", "readerFitPage", "readerTwoPagesToggle",
                                       "readerFullScreen", "readerKeysButton", "readerZoomText",
                                       "readerThumbnailsToggle" })
                QVERIFY2(toolbar->findChild<QWidget *>(QLatin1String(shown))->isVisibleTo(toolbar), shown);
        }
    }
};

// Creates the application that initTestCase() reaches through qApp. The moc file is included below
// because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestReaderChrome)
#include "test_reader_chrome.moc"
