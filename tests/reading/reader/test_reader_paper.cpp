// The paper of the page and the thumbnail panel, driven in the real reader
// against the scripted service: choosing a paper by keyboard and menu,
// keeping it through focus-mode flips and from book to book, search marks
// on every paper, and thumbnails that exist only for what is in view.
#include "illustrated_pdf.h"
#include "reader_window.h"
#include "screens/reading/pages/page_image_cache.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/pages/page_paper.h"
#include "screens/reading/reader/hint_strip.h"
#include "screens/reading/reader/paper_button.h"
#include "screens/reading/view/page_thumbnail_model.h"
#include "screens/reading/view/thumbnail_panel.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>

using namespace velira;

// Drives the paper choice and the thumbnail panel through keys, clicks and preferences, and judges
// the result by pixels on screen, by the images held in the page cache and by model data. The
// helpers read that state back; the tests change it and wait with the QTRY macros before sampling,
// since drawing finishes some time after the action. Declaring Paper as a metatype lets the
// data-driven test carry it in its columns.
Q_DECLARE_METATYPE(velira::Paper)

namespace {

// Matches by type and object name together, at any depth, and gives null when nothing fits, so the
// names passed in must be those the screen sets.
template<typename T> T *child(QWidget *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Compares each channel by itself and ignores alpha. With the default tolerance (100, 100, 100)
// matches (104, 96, 100) but not (105, 100, 100).
bool near(QRgb a, QRgb b, int tolerance = 4)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A spot of bare paper near the top left corner of `page`, as drawn on screen.
QRgb paperOnScreen(PageView *pages, int page)
{
    // The grab shows the viewport as it is at this moment, so callers wait for isSharp() first.
    const QImage drawn = pages->viewport()->grab().toImage();
    const QRect rect = pages->pageRectInView(page);
    return drawn.pixel(rect.topLeft() + QPoint(8, 8));
}

// Each held image of `page` with its pixels' identity.
QList<qint64> heldImages(PageView *pages, int page)
{
    QList<qint64> held;
    // cacheKey() identifies the image data and not its colours: a page drawn again gets a new key
    // even if every pixel is equal.
    for (const PageImageKey &key : pages->model()->images()->keysOfPage(page))
        held.append(pages->model()->images()->find(key)->cacheKey());
    // Sorted so that two calls compare equal whatever order the cache lists its keys in.
    std::sort(held.begin(), held.end());
    return held;
}

// Pages of which a thumbnail-sized image is held now.
QList<int> thumbnailsHeld(PageView *pages, ThumbnailPanel *panel)
{
    QList<int> held;
    for (const int page : pages->renderedPages()) {
        for (const PageImageKey &key : pages->model()->images()->keysOfPage(page)) {
            // Size is what tells a thumbnail from the page's full image. A page is added once per
            // matching key, so it can appear twice if two such images are held.
            if (key.size == panel->thumbnails()->imageSize(page))
                held.append(page);
        }
    }
    std::sort(held.begin(), held.end());
    return held;
}

// The rows the list itself lays in its viewport, top to bottom.
std::pair<int, int> rowsOnScreen(ThumbnailPanel *panel)
{
    const QRect view = panel->viewport()->rect();
    const QModelIndex top = panel->indexAt(QPoint(view.center().x(), view.top()));
    const QModelIndex bottom = panel->indexAt(QPoint(view.center().x(), view.bottom()));
    const int count = panel->model()->rowCount();
    // An invalid index means no row lies at that spot, as when a short list ends above the bottom
    // edge; the end of the list then stands in. Three rows in a tall panel give 0 and 2, and an
    // empty model gives 0 and -1.
    return { top.isValid() ? top.row() : 0, bottom.isValid() ? bottom.row() : count - 1 };
}

bool rowsInViewDrawn(PageView *pages, ThumbnailPanel *panel)
{
    const auto [first, last] = rowsOnScreen(panel);
    const QList<int> held = thumbnailsHeld(pages, panel);
    for (int page = first; page <= last; ++page) {
        if (!held.contains(page))
            return false;
    }
    // An empty list gives 0 and -1, which skips the loop; this makes it count as not drawn instead
    // of passing unchecked.
    return last >= first;
}

} // namespace

class TestReaderPaper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The shortcut steps from Original to Sépia to Noite and round again, so three presses end
    // where they began. The counts rest on every row opening a reader that starts on Original.
    void choosingAPaper_data()
    {
        QTest::addColumn<int>("presses"); // of Ctrl+Shift+P; -1: from the menu
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<QString>("label");
        QTest::newRow("Original, at opening") << 0 << Paper::Original << QStringLiteral("Original");
        QTest::newRow("Sépia by keyboard") << 1 << Paper::Sepia << QStringLiteral("Sépia");
        QTest::newRow("Noite by keyboard") << 2 << Paper::Night << QStringLiteral("Noite");
        QTest::newRow("round to Original") << 3 << Paper::Original << QStringLiteral("Original");
        QTest::newRow("Noite from the menu") << -1 << Paper::Night << QStringLiteral("Noite");
    }

    void choosingAPaper()
    {
        QFETCH(int, presses);
        QFETCH(Paper, paper);
        QFETCH(QString, label);
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        auto *button = child<PaperButton>(screen, "readerPaperButton");
        QVERIFY(button->isVisible());
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
        QVERIFY(button->toolTip().contains(QStringLiteral("Ctrl+Shift+P")));

        if (presses < 0) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            QTRY_VERIFY(button->choices()->isVisible());
            // Opening by keyboard is checked on the popup itself; the choice is then made by
            // triggering the action, which works with the menu hidden.
            button->choices()->hide();
            const QList<QAction *> choices = button->choices()->actions();
            QCOMPARE(choices.size(), 3);
            QCOMPARE(choices.at(2)->text(), label);
            choices.at(2)->trigger();
        }
        // Neither 0 nor -1 enters the loop, so the menu row gets no key presses on top of its
        // choice.
        for (int press = 0; press < presses; ++press)
            QTest::keyClick(pages, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->model()->paper(), paper);
        QCOMPARE(ReaderPreferences::of(screen).paper(), paper);
        QCOMPARE(button->accessibleName(), QStringLiteral("Papel da página: %1").arg(label));
        // Exactly the chosen paper may be ticked: this fails on a missing tick as well as on one
        // left over from the paper before.
        for (QAction *choice : button->choices()->actions())
            QCOMPARE(choice->isChecked(), choice->text() == label);
        // Until the page is sharp the grab could still show an earlier or unfinished drawing.
        QTRY_VERIFY(pages->isSharp());
        QVERIFY(near(paperOnScreen(pages, 0), paperColours(paper).ground));

        // The thumbnails are drawn on the same paper.
        child<QToolButton>(screen, "readerThumbnailsToggle")->click();
        auto *panel = child<ThumbnailPanel>(screen, "readerThumbnails");
        // On the application's dark panel, as the theme draws it.
        QPalette dark = panel->palette();
        // With a dark base behind the rows, a light sample has to come from the thumbnail and
        // cannot be the list's own background.
        dark.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        panel->setPalette(dark);
        const QModelIndex cover = panel->model()->index(0, 0);
        QTRY_VERIFY(!cover.data(Qt::DecorationRole).value<QImage>().isNull());
        // The image size is in device pixels and visualRect() in logical ones, hence the division:
        // 240 pixels at a ratio of 2 take up 120 in the row.
        const QSize thumbnail = cover.data(PageThumbnailModel::ImageSizeRole).toSize() / panel->devicePixelRatioF();
        const QRect row = panel->visualRect(cover);
        // Bare paper at the middle of the page's right edge.
        const QPoint spot(row.center().x() + thumbnail.width() / 2 - 4, row.top() + thumbnail.height() / 2);
        const QImage listed = panel->viewport()->grab().toImage();
        // The grab is in device pixels again, so the spot is scaled back up: (100, 50) at a ratio
        // of 2 reads pixel (200, 100). The tolerance of 12 is wider than the 4 used for the full
        // page.
        QVERIFY2(near(listed.pixel(spot * listed.devicePixelRatio()), paperColours(paper).ground, 12),
                 qPrintable(QColor(listed.pixel(spot * listed.devicePixelRatio())).name()));
        child<QToolButton>(screen, "readerThumbnailsToggle")->click();

        // The search marks and the current hit's box show on every paper.
        screen->body()->openSearch();
        auto *field = child<QLineEdit>(screen, "readerSearchField");
        QTest::keyClicks(field, QStringLiteral("agulha"));
        // Both hits must be in before Return is pressed, so that the key has a hit to make
        // current.
        QTRY_COMPARE(screen->body()->search()->hits().size(), 2);
        QTest::keyClick(field, Qt::Key_Return);
        BookSearch *search = screen->body()->search();
        QVERIFY(search->current() >= 0);
        // Taken after Return, since going to the hit may scroll the view and move the mark.
        const QRect mark = pages->markRectInView(search->hits().at(search->current()));
        QTRY_VERIFY(pages->isSharp());
        const QImage drawn = pages->viewport()->grab().toImage();
        // Measured against the paper's own warmth beside it.
        const double plain = orangeness(drawn, mark.translated(0, mark.height() * 3));
        // Only the difference counts, because a warm paper scores by itself: where the paper reads
        // 30, the mark has to read more than 70.
        QVERIFY2(orangeness(drawn, mark) - plain > 40, "the current hit is not marked");
    }

    // Three states are compared: before the flips, after entering and leaving focus mode, and in a
    // second reader opened once the first is gone.
    void paperHoldsThroughFocusFlipsAndBooks()
    {
        ServedReader reader(illustrated::book(3));
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        QCOMPARE(pages->model()->paper(), Paper::Original);
        QTest::keyClick(pages, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(pages, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(pages->model()->paper(), Paper::Night);
        pages->goToPage(1);
        QTRY_VERIFY(pages->isSharp());
        const QList<qint64> before = heldImages(pages, 1);
        // Without this, two empty lists would compare equal below and prove nothing.
        QVERIFY(!before.isEmpty());
        const qreal zoom = pages->zoom();

        // The same button goes both ways: the first click enters focus mode, the second leaves it.
        for (const bool focus : { true, false }) {
            screen->modeButton()->click();
            QCOMPARE(screen->focusMode(), focus);
            // The checks wait for the strip to stop moving, so they read the settled layout and
            // not a step of the animation.
            QTRY_VERIFY(!screen->hintStrip()->isAnimating());
            QCOMPARE(pages->model()->paper(), Paper::Night);
            QCOMPARE(child<PaperButton>(screen, "readerPaperButton")->paper(), Paper::Night);
            QCOMPARE(pages->currentPage(), 1);
            QCOMPARE(pages->zoom(), zoom);
        }
        QTRY_VERIFY(pages->isSharp());
        // Neither fetched nor drawn again.
        QCOMPARE(heldImages(pages, 1), before);
        // The one request is that of the first opening; the flips add none, and the second book
        // below brings the count to 2.
        QCOMPARE(reader.service.server.receivedCount(), 1);
        QVERIFY(near(paperOnScreen(pages, 1), paperColours(Paper::Night).ground));

        // The next book of the run opens on the same paper.
        reader.shown.stack->remove(screen);
        QTRY_COMPARE(reader.shown.stack->depth(), 0);
        // From here on the checks go through `next`: `screen` and `pages` belong to the reader
        // just removed.
        PdfReaderScreen *next = reader.open();
        QVERIFY(reader.ready());
        QCOMPARE(next->body()->pages()->model()->paper(), Paper::Night);
        QCOMPARE(child<PaperButton>(next, "readerPaperButton")->paper(), Paper::Night);
        QTRY_VERIFY(next->body()->pages()->isSharp());
        QVERIFY(near(paperOnScreen(next->body()->pages(), 0), paperColours(Paper::Night).ground));
        QCOMPARE(reader.service.server.receivedCount(), 2);
    }

    // A thousand pages make the limit visible: each check looks at the images held and fails on
    // one that is neither in view nor near the current page.
    void thumbnailsOnlyForWhatIsInView()
    {
        ServedReader reader(TestPdf::numbered(1000).bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        // The paper is set through the preferences here, without the button or shortcut, and the
        // thumbnails have to follow it all the same.
        ReaderPreferences::of(screen).setPaper(Paper::Night);
        auto *panel = child<ThumbnailPanel>(screen, "readerThumbnails");
        auto *toggle = child<QToolButton>(screen, "readerThumbnailsToggle");
        QVERIFY(!panel->isVisible());
        QVERIFY(toggle->toolTip().contains(QStringLiteral("Ctrl+Shift+M")));
        QTest::keyClick(pages, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(panel->isVisible());
        QVERIFY(toggle->isChecked());
        QCOMPARE(panel->model()->rowCount(), 1000);

        // Run after each move. A failing macro in here leaves only the lambda; the test is marked
        // as failed but goes on with the next step.
        const auto check = [&] {
            QTRY_VERIFY(rowsInViewDrawn(pages, panel));
            const auto [first, last] = rowsOnScreen(panel);
            // Bounds the view to twenty rows. If the panel laid out the whole book, every page
            // would count as in view and the loop below would accept them all.
            QVERIFY(last - first < 20);
            // Pages close to the current one may keep a thumbnail without being listed: at page
            // 800 those are 797 to 803.
            const auto [pageFirst, pageLast] = std::pair(pages->currentPage() - 3, pages->currentPage() + 3);
            for (const int page : thumbnailsHeld(pages, panel)) {
                QVERIFY2((page >= first && page <= last) || (page >= pageFirst && page <= pageLast),
                         qPrintable(QStringLiteral("thumbnail of page %1 held, rows %2 to %3 in view")
                                        .arg(page + 1)
                                        .arg(first + 1)
                                        .arg(last + 1)));
            }
            // Painted by a delegate: no widget per page.
            QVERIFY(panel->viewport()->findChildren<QWidget *>().isEmpty());
        };
        check();
        QVERIFY(panel->model()->index(0, 0).data(PageThumbnailModel::CurrentRole).toBool());
        // Rows count from 0 and names from 1, so row 41 is page 42.
        QCOMPARE(panel->model()->index(41, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Página 42"));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(panel);
        QVERIFY(list && list->childCount() > 0);
        QCOMPARE(list->child(0)->text(QAccessible::Name), QStringLiteral("Página 1"));
        // Thumbnails are on the reader's paper too.
        const QImage first = panel->model()->index(0, 0).data(Qt::DecorationRole).value<QImage>();
        QVERIFY(!first.isNull());
        // Three pixels in from the bottom right corner, where the page is bare paper.
        QVERIFY(near(first.pixel(first.width() - 3, first.height() - 3), paperColours(Paper::Night).ground));

        // Far down the list, then far down the book: still only what shows.
        panel->verticalScrollBar()->setValue(panel->verticalScrollBar()->maximum() / 2);
        // The reader is still on page 0 here, so besides the rows around the middle only pages 0
        // to 3 may be held.
        check();
        pages->goToPage(800);
        // The panel follows the reader: the jump is made in the pages, and the list has to scroll
        // to row 800 and make it current by itself.
        QTRY_VERIFY(panel->thumbnails()->currentPage() == 800);
        const auto [from, to] = rowsOnScreen(panel);
        QVERIFY(from <= 800 && 800 <= to);
        QCOMPARE(panel->currentIndex().row(), 800);
        // Images from the middle of the list must be gone by now, as they are neither in view nor
        // near page 800.
        check();
    }

    // A book whose first or last page lies sideways: rows are laid out,
    // drawn and asked for alike, so the thumbnails in view have their images
    // and each fits its row.
    void thumbnailsOfPagesOfTwoShapes_data()
    {
        // The index of the one landscape page, counted from 0: 299 is the last of the 300.
        QTest::addColumn<int>("sideways");
        QTest::newRow("landscape cover") << 0;
        QTest::newRow("fold-out at the end") << 299;
    }

    void thumbnailsOfPagesOfTwoShapes()
    {
        QFETCH(int, sideways);
        TestPdf pdf = TestPdf::numbered(300);
        pdf.landscape = { sideways };
        ServedReader reader(pdf.bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        child<QToolButton>(reader.screen, "readerThumbnailsToggle")->click();
        auto *panel = child<ThumbnailPanel>(reader.screen, "readerThumbnails");
        QVERIFY(panel->isVisible());
        panel->verticalScrollBar()->setValue(panel->verticalScrollBar()->maximum() / 2);
        // Pages measured after opening (a far page's shape comes later)
        // leave the panel where the reader scrolled it.
        const int scrolled = panel->verticalScrollBar()->value();
        // Emitted by hand to stand for a late measurement. Processing events lets queued layout
        // work run before the scroll bar is read again; without it a later shift could go unseen.
        Q_EMIT pages->pageSizesChanged();
        QCoreApplication::processEvents();
        QCOMPARE(panel->verticalScrollBar()->value(), scrolled);
        const QModelIndex centre = panel->indexAt(panel->viewport()->rect().center());
        // The range is loose because rows differ in height, but it shows that half the scroll
        // range really lands near the middle of the 300 rows.
        QVERIFY(centre.isValid() && centre.row() > 100 && centre.row() < 200);
        QTRY_VERIFY(!centre.data(Qt::DecorationRole).value<QImage>().isNull());
        QTRY_VERIFY(rowsInViewDrawn(pages, panel));
        // First, middle and last row: whichever end lies sideways, the loop meets both a landscape
        // and an upright page.
        for (const int row : { 0, centre.row(), 299 }) {
            const QModelIndex index = panel->model()->index(row, 0);
            const QSize image = index.data(PageThumbnailModel::ImageSizeRole).toSize() / panel->devicePixelRatioF();
            // The row has to be taller than its image, while the width may just match it.
            QVERIFY2(panel->visualRect(index).height() > image.height(), qPrintable(QString::number(row)));
            QVERIFY(panel->visualRect(index).width() >= image.width());
        }
    }

    void thumbnailsGoToPages()
    {
        ServedReader reader(TestPdf::numbered(60).bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        child<QToolButton>(screen, "readerThumbnailsToggle")->click();
        auto *panel = child<ThumbnailPanel>(screen, "readerThumbnails");
        QVERIFY(panel->isVisible());

        // A click.
        const QRect third = panel->visualRect(panel->model()->index(2, 0));
        // The click needs the third row inside the viewport; a panel too short for it fails here
        // and not as a click that did nothing.
        QVERIFY(panel->viewport()->rect().contains(third.center()));
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(pages->currentPage(), 2);
        QCOMPARE(panel->thumbnails()->currentPage(), 2);

        // The keyboard: arrows move along the list, Enter and Space go.
        const struct
        {
            Qt::Key key;
            int page; // where the reader is after the key
            int row; // the row the list is on
        } steps[] = { { Qt::Key_Down, 2, 3 },   { Qt::Key_Down, 2, 4 },  { Qt::Key_Return, 4, 4 },
                      { Qt::Key_Up, 4, 3 },     { Qt::Key_Space, 3, 3 }, { Qt::Key_End, 3, 59 },
                      { Qt::Key_Enter, 59, 59 } };
        panel->setFocus();
        // Moving and going are separate: from row 2 two Downs reach row 4 while the reader stays
        // on page 2, and Return then takes it to 4. End moves the list to row 59 with the reader
        // still on 3, until Enter follows. Return and Enter are different keys in Qt, so both are
        // tried.
        for (const auto &step : steps) {
            QTest::keyClick(panel, step.key);
            QCOMPARE(panel->currentIndex().row(), step.row);
            QCOMPARE(pages->currentPage(), step.page);
        }
        QCOMPARE(panel->thumbnails()->currentPage(), 59);

        // Hidden again from the toolbar's shortcut: its images go with the
        // pages out of view.
        QTRY_VERIFY(rowsInViewDrawn(pages, panel));
        // The list stands at its end, so this row is far from page 20, the next stop; a row close
        // to it could rightly keep its image.
        const int shownFirst = rowsOnScreen(panel).first;
        QVERIFY(thumbnailsHeld(pages, panel).contains(shownFirst));
        QTest::keyClick(pages, Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!panel->isVisible());
        pages->goToPage(20);
        // The images are looked at once the new page is drawn, when those of the hidden panel
        // should have been let go.
        QTRY_VERIFY(pages->isSharp());
        QVERIFY(!thumbnailsHeld(pages, panel).contains(shownFirst));
        // With the panel hidden only the neighbours are left, pages 17 to 23.
        for (const int page : thumbnailsHeld(pages, panel))
            QVERIFY(std::abs(page - 20) <= 3);
    }
};

QTEST_MAIN(TestReaderPaper)
#include "test_reader_paper.moc"
