// The reader's keys: the sheet lists every key of the table that binds
// them, and every key listed does what the sheet says, in the real reader.
#include "reader_fixture.h"
#include "reader_window.h"
#include "screens/reading/aloud/read_aloud.h"
#include "screens/reading/reader/paper_button.h"
#include "screens/reading/reader/reader_keys_sheet.h"
#include "screens/reading/reader/reader_search_bar.h"
#include "screens/reading/reader/search_results_panel.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/thumbnail_panel.h"
#include "ui/key_names.h"
#include "ui/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTreeView>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>

using namespace velira;

// Lets the action travel through a test table's column and QFETCH. The macro specialises a
// template, so it stands outside any namespace and spells the type in full.
Q_DECLARE_METATYPE(velira::ReaderAction)

namespace {

// The sheet's rows: the keys as written, and what they do.
QList<std::pair<QString, QString>> sheetRows(ReaderKeysSheet *sheet)
{
    // The list has two levels: a task at the top and its keys beneath. Only the lower level gives
    // rows, so the headings are left out, and the description is read from its role rather than
    // from the cell's text.
    QList<std::pair<QString, QString>> rows;
    QTreeWidget *list = sheet->list();
    for (int group = 0; group < list->topLevelItemCount(); ++group) {
        const QTreeWidgetItem *task = list->topLevelItem(group);
        for (int row = 0; row < task->childCount(); ++row)
            rows.append({ task->child(row)->text(0), task->child(row)->data(1, ReaderKeysSheet::whatRole).toString() });
    }
    return rows;
}

} // namespace

// The table readerKeys() drives most of this: the sheet is compared with it, and its keys are
// pressed one by one. What an entry says it does, its "what", is the link between a table entry
// and its row in the sheet.
class TestReaderKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In the application's look, as the reader is seen.
    void initTestCase() { Theme().apply(*qApp); }

    // The keys as a Portuguese Windows names them, in the sheet and in the
    // tooltips alike.
    void sheetNamesKeysAsWindowsDoes_data()
    {
        // One row for each action whose wording is fixed here; alternatives are joined by " ou ",
        // in the order the sheet writes them.
        QTest::addColumn<ReaderAction>("action");
        QTest::addColumn<QString>("keys");
        QTest::newRow("next page") << ReaderAction::NextPage << QStringLiteral("Seta para a direita");
        QTest::newRow("previous page") << ReaderAction::PreviousPage << QStringLiteral("Seta para a esquerda");
        QTest::newRow("screen down") << ReaderAction::ScreenDown << QStringLiteral("Page Down ou Barra de espaço");
        QTest::newRow("screen up") << ReaderAction::ScreenUp << QStringLiteral("Page Up ou Shift+Barra de espaço");
        QTest::newRow("line down") << ReaderAction::LineDown << QStringLiteral("Seta para baixo");
        QTest::newRow("line up") << ReaderAction::LineUp << QStringLiteral("Seta para cima");
        QTest::newRow("first page") << ReaderAction::FirstPage << QStringLiteral("Home");
        QTest::newRow("last page") << ReaderAction::LastPage << QStringLiteral("End");
        QTest::newRow("zoom in") << ReaderAction::ZoomIn << QStringLiteral("Ctrl++ ou Ctrl+=");
        QTest::newRow("fit width") << ReaderAction::FitWidth << QStringLiteral("Ctrl+0");
        QTest::newRow("two pages") << ReaderAction::TwoPages << QStringLiteral("Ctrl+Shift+D");
        QTest::newRow("full screen") << ReaderAction::FullScreen << QStringLiteral("F11");
        QTest::newRow("leave") << ReaderAction::Leave << QStringLiteral("Esc");
    }

    void sheetNamesKeysAsWindowsDoes()
    {
        QFETCH(ReaderAction, action);
        QFETCH(QString, keys);
        // The sheet needs no reader and is not shown: the rows are read from its items.
        ReaderKeysSheet sheet;
        // The iterators come from separate calls of readerKeys(), so it has to hand out the same
        // list each time and not a copy.
        const auto row = std::find_if(readerKeys().cbegin(), readerKeys().cend(),
                                      [&](const ReaderKey &key) { return key.action == action; });
        QVERIFY(row != readerKeys().cend());
        const auto rows = sheetRows(&sheet);
        // Goes from the action to its description and from there to the sheet's row, since the
        // rows read here carry no action.
        const auto shown = std::find_if(rows.cbegin(), rows.cend(),
                                        [&](const auto &each) { return each.second == row->what; });
        QVERIFY(shown != rows.cend());
        QCOMPARE(shown->first, keys);
        // A tooltip names only the first alternative: "Ctrl++ ou Ctrl+=" is cut at " ou ", which
        // leaves "Tecla (Ctrl++)".
        QCOMPARE(withKeysOf(QStringLiteral("Tecla"), action), QStringLiteral("Tecla (%1)").arg(keys.section(QStringLiteral(" ou "), 0, 0)));
    }

    // Every row shows its keys and what they do whole, wrapped rather than
    // cut, at the size the sheet opens and narrowed; a screen reader hears
    // each row once, whole, on the keys it walks; "Fechar" shows its icon.
    void sheetRowsAreWholeAndReadOnce_data()
    {
        // A width of 0 leaves the sheet at the size it chooses for itself.
        QTest::addColumn<int>("width");
        QTest::newRow("as it opens") << 0;
        QTest::newRow("narrowed") << 420;
    }

    void sheetRowsAreWholeAndReadOnce()
    {
        QFETCH(int, width);
        ReaderKeysSheet sheet;
        if (width > 0)
            sheet.resize(width, sheet.height());
        sheet.show();
        // The cells are measured on screen, so the sheet has to be laid out and exposed before any
        // rectangle is asked for.
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        QTreeWidget *list = sheet.list();
        const QFontMetrics metrics = list->fontMetrics();
        // The room the style leaves around a cell's text.
        const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
        QVERIFY(face && face->tableInterface());
        QAccessibleTableInterface *table = face->tableInterface();
        // Two counts run side by side. visualRow numbers the rows as the accessible table does,
        // headings included; checked counts the keys alone. With three keys in the first group,
        // its heading is row 0, the keys are 1 to 3 and the next heading is 4. This holds only
        // while the groups are expanded, since a folded key has no row on screen.
        int visualRow = 0;
        int checked = 0;
        for (int group = 0; group < list->topLevelItemCount(); ++group, ++visualRow) {
            QTreeWidgetItem *task = list->topLevelItem(group);
            for (int child = 0; child < task->childCount(); ++child) {
                ++visualRow;
                QTreeWidgetItem *item = task->child(child);
                const QString keys = item->text(0);
                const QString what = item->data(1, ReaderKeysSheet::whatRole).toString();
                QVERIFY(!what.isEmpty());
                const QRect keysCell = list->visualRect(list->indexFromItem(item, 0));
                // The keys have to fit on one line; only the description may wrap.
                QVERIFY2(metrics.horizontalAdvance(keys) <= keysCell.width() - margin, qPrintable(keys));
                const QRect whatCell = list->visualRect(list->indexFromItem(item, 1));
                // The description is wrapped at the cell's usable width, with a height so large
                // that it sets no limit, so the result tells how many lines the text truly needs.
                const QRect needed = metrics.boundingRect(QRect(0, 0, whatCell.width() - margin, 100000),
                                                          Qt::TextWordWrap, what);
                // The height catches a last line cut off; the width catches a single word too long
                // to wrap.
                QVERIFY2(needed.width() <= whatCell.width() - margin && needed.height() <= whatCell.height(),
                         qPrintable(QStringLiteral("%1: needs %2x%3 in %4x%5").arg(what).arg(needed.width()).arg(needed.height()).arg(whatCell.width()).arg(whatCell.height())));
                // What is heard along the row, one cell after another.
                QStringList heard;
                for (int column = 0; column < table->columnCount(); ++column) {
                    QAccessibleInterface *cell = table->cellAt(visualRow, column);
                    QVERIFY(cell);
                    heard.append(cell->text(QAccessible::Name));
                }
                // The first cell speaks for the whole row, as "Home: " followed by what it does.
                QCOMPARE(heard.constFirst(), keys + QStringLiteral(": ") + what);
                const QString row = heard.join(u' ');
                // Joined over all columns, the description and the keys may each occur once, so
                // the second cell must not repeat what the first has said.
                QVERIFY2(row.count(what) == 1, qPrintable(row));
                QVERIFY2(row.count(keys) == 1, qPrintable(row));
                ++checked;
            }
        }
        // An entry with several keys is still one row, so the count is that of the entries. It
        // also fails when the loops above found nothing to check.
        QCOMPARE(checked, int(readerKeys().size()));

        QPushButton *close = sheet.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Close);
        QCOMPARE(close->text(), QStringLiteral("Fechar"));
        // Works on the icon as the button would draw it, at the button's own icon size.
        const QImage glyph = close->icon().pixmap(close->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
        int light = 0;
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                const QColor pixel = glyph.pixelColor(x, y);
                // Only nearly opaque, light pixels count, so the soft edges of a dark icon are not
                // taken for a light one.
                if (pixel.alpha() > 200 && pixel.lightness() > 180)
                    ++light;
            }
        }
        // Ten such pixels are enough to tell a light glyph from an empty picture or a dark one.
        QVERIFY2(light >= 10, "the icon of \"Fechar\" stands out from the dark sheet");
    }

    // After the mouse chose a thumbnail, an outline entry or a paper, the
    // sheet's "Navegar" keys still move the pages; in the search's field,
    // Page Down and Page Up do (its other keys edit what is typed).
    void navigationKeysAfterTheMouse_data()
    {
        // Names the way the keyboard focus is brought somewhere before the keys are pressed; the
        // test has a branch for each.
        QTest::addColumn<QString>("place");
        QTest::newRow("thumbnail clicked") << QStringLiteral("thumbnail");
        QTest::newRow("outline entry clicked") << QStringLiteral("outline");
        QTest::newRow("paper chosen with the mouse") << QStringLiteral("paper");
        QTest::newRow("search field") << QStringLiteral("search");
    }

    void navigationKeysAfterTheMouse()
    {
        QFETCH(QString, place);
        ServedReader reader(bookWithOutline().bytes());
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        if (place == QLatin1String("thumbnail")) {
            screen->findChild<QToolButton *>(QStringLiteral("readerThumbnailsToggle"))->click();
            auto *thumbnails = screen->findChild<ThumbnailPanel *>(QStringLiteral("readerThumbnails"));
            QVERIFY(thumbnails->isVisible());
            const QModelIndex fifth = thumbnails->model()->index(4, 0);
            // The fifth row may lie below the panel's edge. A click lands on it only once it has
            // been scrolled into the viewport.
            thumbnails->scrollTo(fifth);
            QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, thumbnails->visualRect(fifth).center());
            // Proves that the click reached the thumbnail: row 4 stands for page 4, both counted
            // from 0.
            QCOMPARE(pages->currentPage(), 4);
        } else if (place == QLatin1String("outline")) {
            auto *tree = screen->findChild<QTreeView *>(QStringLiteral("readerOutline"));
            // The outline is read after the book opens, so its panel is waited for.
            QTRY_VERIFY(tree->isVisible());
            const QModelIndex second = tree->model()->index(1, 0);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(second).center());
            // Any page but the first will do: the check is only that the click made the pages
            // move.
            QVERIFY(pages->currentPage() > 0);
        } else if (place == QLatin1String("paper")) {
            auto *paper = screen->findChild<PaperButton *>();
            QTest::mouseClick(paper, Qt::LeftButton);
            QMenu *menu = paper->choices();
            QTRY_VERIFY(menu->isVisible());
            // The choices are named by the number of their paper, so the action is found without
            // relying on its text or its position.
            QAction *night = menu->findChild<QAction *>(QStringLiteral("readerPaper%1").arg(int(Paper::Night)));
            QVERIFY(night);
            // A real click on the menu rather than a trigger of the action, because where the
            // focus lands once the menu closes is what is being tried.
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(night).center());
            QTRY_VERIFY(!menu->isVisible());
            // Shows that the click chose the paper and did not just close the menu.
            QCOMPARE(ReaderPreferences::of(screen).paper(), Paper::Night);
        } else {
            QTest::keyClick(pages, Qt::Key_F, Qt::ControlModifier);
            QVERIFY(screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"))->hasFocus());
        }
        // Whatever holds the focus now is left alone. The keys below go there and not to the
        // pages, which is the point of the test.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        const bool field = place == QLatin1String("search");
        const auto top = [pages] { return pages->verticalScrollBar()->value(); };
        for (const ReaderKey &key : readerKeys()) {
            if (key.task != ReaderTask::Navigate)
                continue;
            for (const QKeySequence &keys : key.keys) {
                // The other navigation keys move the cursor or edit the text while the field has
                // the focus.
                if (field && key.action != ReaderAction::ScreenDown && key.action != ReaderAction::ScreenUp)
                    continue;
                // Covers Space and Shift+Space alike, since key() leaves the modifiers out.
                if (field && keys[0].key() == Qt::Key_Space)
                    continue; // typed into the field
                const QString what = keyName(keys) + QStringLiteral(": ") + key.what;
                // Each key starts from page 5 of 0 to 11, which leaves room both ways: next gives
                // 6, previous gives 4.
                pages->goToPage(5);
                const int page = pages->currentPage();
                const int before = top();
                QTest::keySequence(QApplication::focusWidget(), keys);
                switch (key.action) {
                case ReaderAction::NextPage:
                    QVERIFY2(pages->currentPage() == page + 1, qPrintable(what));
                    break;
                case ReaderAction::PreviousPage:
                    QVERIFY2(pages->currentPage() == page - 1, qPrintable(what));
                    break;
                // For screens and lines only the direction is checked, as the distance depends on
                // the window and the zoom.
                case ReaderAction::ScreenDown:
                case ReaderAction::LineDown:
                    QVERIFY2(top() > before, qPrintable(what));
                    break;
                case ReaderAction::ScreenUp:
                case ReaderAction::LineUp:
                    QVERIFY2(top() < before, qPrintable(what));
                    break;
                case ReaderAction::FirstPage:
                    QVERIFY2(pages->currentPage() == 0, qPrintable(what));
                    break;
                case ReaderAction::LastPage:
                    QVERIFY2(pages->currentPage() == pages->pageCount() - 1, qPrintable(what));
                    break;
                // An action of this task without a case of its own still gets the two checks
                // below.
                default:
                    break;
                }
                QVERIFY2(!QApplication::activePopupWidget(), qPrintable(what)); // no menu opened again
                // The focus must not wander, or the next key would be tried from somewhere else
                // than the row promises.
                QCOMPARE(QApplication::focusWidget(), focus);
            }
        }
    }

    // First the sheet is compared with the table, then the keys are pressed in the table's order
    // in one and the same reader. State passes from one case to the next: the search opened by
    // Find, with its hits, is what FindNext, FindPrevious and SearchResults work on. Moving
    // entries about in the table can therefore break this test.
    void sheetListsEveryKeyAndEachDoesWhatItSays()
    {
        ServedReader reader(bookWithOutline().bytes()); // "agulha" on pages 3 and 9
        QVERIFY(reader.ready());
        PdfReaderScreen *screen = reader.screen;
        PageView *pages = reader.pages();
        auto *field = screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
        auto *thumbnails = screen->findChild<ThumbnailPanel *>(QStringLiteral("readerThumbnails"));
        ReaderPreferences &preferences = ReaderPreferences::of(screen);

        // F1 opens the sheet; it lists every key with what it does.
        QTest::keyClick(pages, Qt::Key_F1);
        // There is no sheet until the key has made one, so the pointer is tested before it is
        // asked anything.
        QTRY_VERIFY(screen->keysSheet() && screen->keysSheet()->isVisible());
        // The sheet takes the keyboard, on its list (the offscreen platform
        // does not move activation to a new window by itself).
        QApplication::setActiveWindow(screen->keysSheet());
        QVERIFY(QTest::qWaitForWindowActive(screen->keysSheet()));
        QCOMPARE(QApplication::focusWidget(), screen->keysSheet()->list());
        const auto rows = sheetRows(screen->keysSheet());
        int listed = 0;
        for (const ReaderKey &key : readerKeys()) {
            for (const QKeySequence &keys : key.keys) {
                const QString name = keyName(keys);
                const bool found = std::any_of(rows.cbegin(), rows.cend(), [&](const auto &row) {
                    // The name has to equal one whole alternative. Looking for it inside the text
                    // would let "Home" be found in a longer name.
                    return row.second == key.what && row.first.split(QStringLiteral(" ou ")).contains(name);
                });
                QVERIFY2(found, qPrintable(name + QStringLiteral(": ") + key.what));
                ++listed;
            }
        }
        // Keys are counted here, not entries: "Ctrl++ ou Ctrl+=" adds two for one entry.
        QVERIFY(listed >= int(readerKeys().size()));
        QCOMPARE(screen->keysSheet()->list()->topLevelItem(0)->text(0), QStringLiteral("Navegar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Closing has to do away with the sheet and not merely hide it, so that the pointer
        // becomes null.
        QTRY_VERIFY(!screen->keysSheet());
        QCOMPARE(reader.shown.stack->depth(), 1); // the sheet's Escape is its own
        // The main window is made active again by hand, as the sheet was above; without an active
        // window there is no focus widget to send keys to.
        QApplication::setActiveWindow(screen->window());
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));

        // The target is looked up at every press, so a second press goes to whatever the first one
        // gave the focus to. The pages take the key when nothing has the focus.
        const auto press = [&](const QKeySequence &keys) {
            QWidget *target = QApplication::focusWidget();
            QTest::keySequence(target ? target : pages, keys);
        };
        const auto top = [pages] { return pages->verticalScrollBar()->value(); };
        for (const ReaderKey &key : readerKeys()) {
            for (const QKeySequence &keys : key.keys) {
                const QString what = keyName(keys) + QStringLiteral(": ") + key.what;
                // An earlier case may have left the focus in the search field or in a list, so
                // each key starts from the pages.
                pages->setFocus();
                switch (key.action) {
                case ReaderAction::NextPage:
                    // Each case sets its own starting page, so an entry with two keys tries both
                    // from the same place.
                    pages->goToPage(2);
                    press(keys);
                    QVERIFY2(pages->currentPage() == 3, qPrintable(what));
                    break;
                case ReaderAction::PreviousPage:
                    pages->goToPage(5);
                    press(keys);
                    QVERIFY2(pages->currentPage() == 4, qPrintable(what));
                    break;
                case ReaderAction::ScreenDown:
                case ReaderAction::LineDown: {
                    pages->goToPage(2);
                    const int before = top();
                    press(keys);
                    QVERIFY2(top() > before, qPrintable(what));
                    break;
                }
                case ReaderAction::ScreenUp:
                case ReaderAction::LineUp: {
                    // Started well into the book, so there is something above to scroll back to.
                    pages->goToPage(5);
                    const int before = top();
                    press(keys);
                    QVERIFY2(top() < before, qPrintable(what));
                    break;
                }
                case ReaderAction::FirstPage:
                    pages->goToPage(5);
                    press(keys);
                    QVERIFY2(pages->currentPage() == 0, qPrintable(what));
                    break;
                case ReaderAction::LastPage:
                    pages->goToPage(5);
                    press(keys);
                    QVERIFY2(pages->currentPage() == 11, qPrintable(what));
                    break;
                case ReaderAction::ZoomIn: {
                    // Fitting first gives every key the same zoom to start from, whatever the key
                    // before it did.
                    pages->fitWidth();
                    const qreal before = pages->zoom();
                    press(keys);
                    QVERIFY2(pages->zoom() > before, qPrintable(what));
                    break;
                }
                case ReaderAction::ZoomOut: {
                    pages->fitWidth();
                    const qreal before = pages->zoom();
                    press(keys);
                    QVERIFY2(pages->zoom() < before, qPrintable(what));
                    break;
                }
                case ReaderAction::FitWidth:
                    // A fixed zoom takes the pages out of the fit; otherwise the key would have
                    // nothing to change and the check would pass without it.
                    pages->setZoom(2.0);
                    press(keys);
                    QVERIFY2(pages->zoomMode() == PageView::ZoomMode::FitWidth, qPrintable(what));
                    break;
                case ReaderAction::TwoPages: {
                    const bool before = pages->twoPagesWanted();
                    press(keys);
                    // The view and the stored preference have to change together.
                    QVERIFY2(pages->twoPagesWanted() != before && preferences.twoPages() != before, qPrintable(what));
                    // The second press puts the layout back, so the cases that follow count pages
                    // as before.
                    press(keys);
                    QVERIFY(pages->twoPagesWanted() == before);
                    break;
                }
                case ReaderAction::Find:
                    // Closed first, so that it is the key that opens the field.
                    screen->body()->closeSearch();
                    press(keys);
                    QVERIFY2(field->isVisible() && field->hasFocus(), qPrintable(what));
                    // Stepping through the hits comes next.
                    QTest::keyClicks(field, QStringLiteral("agulha"));
                    // The search runs on after the typing. The hits have to be complete before the
                    // cases that step through them.
                    QTRY_VERIFY(screen->body()->search()->isComplete());
                    break;
                case ReaderAction::FindNext:
                    // The hits are on pages 2 and 8 counted from 0. From page 0 the next one is 2;
                    // from page 11, in the case below, the previous one is 8.
                    pages->goToPage(0);
                    press(keys);
                    QTRY_VERIFY2(pages->currentPage() == 2, qPrintable(what));
                    break;
                case ReaderAction::FindPrevious:
                    pages->goToPage(11);
                    press(keys);
                    QTRY_VERIFY2(pages->currentPage() == 8, qPrintable(what));
                    break;
                case ReaderAction::SearchResults: {
                    // The search is open, with its hits: the list takes the keyboard.
                    SearchResultsPanel *results = screen->body()->searchResults();
                    press(keys);
                    QVERIFY2(results->isVisible() && results->list()->hasFocus(), qPrintable(what));
                    // Pressed from within the list this time, so the key has to work there too and
                    // close the panel again.
                    press(keys);
                    QVERIFY2(!results->isVisible(), qPrintable(what));
                    break;
                }
                case ReaderAction::NextPaper: {
                    const Paper before = preferences.paper();
                    // Only a change is asked for, as the paper it starts from depends on the keys
                    // pressed before.
                    press(keys);
                    QVERIFY2(preferences.paper() != before, qPrintable(what));
                    break;
                }
                case ReaderAction::Thumbnails: {
                    // Compared with the state before, since the panel may be open or closed when
                    // the key's turn comes.
                    const bool before = thumbnails->isVisible();
                    press(keys);
                    QVERIFY2(thumbnails->isVisible() != before, qPrintable(what));
                    break;
                }
                case ReaderAction::ReadAloud:
                    press(keys);
                    // Polled, because the first words reach the speaker some time after the key.
                    QTRY_VERIFY2(!reader.shown.speaker->said.isEmpty(), qPrintable(what));
                    break;
                case ReaderAction::StopReading:
                    // Starts no reading itself: only a ReadAloud entry earlier in the table gives
                    // it something to stop.
                    press(keys);
                    QVERIFY2(screen->findChild<ReadAloud *>()->state() == ReadAloud::State::Stopped,
                             qPrintable(what));
                    break;
                case ReaderAction::FullScreen:
                    press(keys);
                    QVERIFY2(screen->fullScreen(), qPrintable(what));
                    // Left by a direct call and not by a key, so this case tests one key and the
                    // next ones run in the window again.
                    screen->setFullScreen(false);
                    break;
                case ReaderAction::KeysSheet:
                    press(keys);
                    QTRY_VERIFY2(screen->keysSheet() && screen->keysSheet()->isVisible(), qPrintable(what));
                    // The sheet would keep the keyboard, so it is closed, and the reader's window
                    // is made active again, before the next key is pressed.
                    screen->keysSheet()->close();
                    QTRY_VERIFY(!screen->keysSheet());
                    QApplication::setActiveWindow(screen->window());
                    QTRY_VERIFY(screen->window()->isActiveWindow());
                    break;
                case ReaderAction::Leave:
                    screen->body()->closeSearch();
                    press(keys);
                    QVERIFY2(reader.shown.stack->depth() == 0, qPrintable(what));
                    break;
                }
            }
        }
    }
};

// Provides the main() that runs the tests; initTestCase() needs the application it creates.
QTEST_MAIN(TestReaderKeys)
#include "test_reader_keys.moc"
