// The reader's keys: the sheet lists every key of the table that binds
// them, and every key listed does what the sheet says, in the real reader.
#include "reader_fixture.h"
#include "reader_window.h"
#include "screens/reading/aloud/read_aloud.h"
#include "screens/reading/reader/reader_keys_sheet.h"
#include "screens/reading/reader/reader_search_bar.h"
#include "screens/reading/view/reader_keys.h"
#include "screens/reading/view/thumbnail_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

using namespace velira;

namespace {

// The sheet's rows: the keys as written, and what they do.
QList<std::pair<QString, QString>> sheetRows(ReaderKeysSheet *sheet)
{
    QList<std::pair<QString, QString>> rows;
    QTreeWidget *list = sheet->list();
    for (int group = 0; group < list->topLevelItemCount(); ++group) {
        const QTreeWidgetItem *task = list->topLevelItem(group);
        for (int row = 0; row < task->childCount(); ++row)
            rows.append({ task->child(row)->text(0), task->child(row)->text(1) });
    }
    return rows;
}

} // namespace

class TestReaderKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
                const QString name = keys.toString(QKeySequence::NativeText);
                const bool found = std::any_of(rows.cbegin(), rows.cend(), [&](const auto &row) {
                    return row.second == key.what && row.first.split(QStringLiteral(" ou ")).contains(name);
                });
                QVERIFY2(found, qPrintable(name + QStringLiteral(": ") + key.what));
                ++listed;
            }
        }
        QVERIFY(listed >= int(readerKeys().size()));
        QCOMPARE(screen->keysSheet()->list()->topLevelItem(0)->text(0), QStringLiteral("Navegar"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!screen->keysSheet());
        QCOMPARE(reader.shown.stack->depth(), 1); // the sheet's Escape is its own
        QApplication::setActiveWindow(screen->window());
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));

        const auto press = [&](const QKeySequence &keys) {
            QWidget *target = QApplication::focusWidget();
            QTest::keySequence(target ? target : pages, keys);
        };
        const auto top = [pages] { return pages->verticalScrollBar()->value(); };
        for (const ReaderKey &key : readerKeys()) {
            for (const QKeySequence &keys : key.keys) {
                const QString what = keys.toString(QKeySequence::NativeText) + QStringLiteral(": ") + key.what;
                pages->setFocus();
                switch (key.action) {
                case ReaderAction::NextPage:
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
                    pages->setZoom(2.0);
                    press(keys);
                    QVERIFY2(pages->zoomMode() == PageView::ZoomMode::FitWidth, qPrintable(what));
                    break;
                case ReaderAction::TwoPages: {
                    const bool before = pages->twoPagesWanted();
                    press(keys);
                    QVERIFY2(pages->twoPagesWanted() != before && preferences.twoPages() != before, qPrintable(what));
                    press(keys);
                    QVERIFY(pages->twoPagesWanted() == before);
                    break;
                }
                case ReaderAction::Find:
                    screen->body()->closeSearch();
                    press(keys);
                    QVERIFY2(field->isVisible() && field->hasFocus(), qPrintable(what));
                    // Stepping through the hits comes next.
                    QTest::keyClicks(field, QStringLiteral("agulha"));
                    QTRY_VERIFY(screen->body()->search()->isComplete());
                    break;
                case ReaderAction::FindNext:
                    pages->goToPage(0);
                    press(keys);
                    QTRY_VERIFY2(pages->currentPage() == 2, qPrintable(what));
                    break;
                case ReaderAction::FindPrevious:
                    pages->goToPage(11);
                    press(keys);
                    QTRY_VERIFY2(pages->currentPage() == 8, qPrintable(what));
                    break;
                case ReaderAction::NextPaper: {
                    const Paper before = preferences.paper();
                    press(keys);
                    QVERIFY2(preferences.paper() != before, qPrintable(what));
                    break;
                }
                case ReaderAction::Thumbnails: {
                    const bool before = thumbnails->isVisible();
                    press(keys);
                    QVERIFY2(thumbnails->isVisible() != before, qPrintable(what));
                    break;
                }
                case ReaderAction::ReadAloud:
                    press(keys);
                    QTRY_VERIFY2(!reader.shown.speaker->said.isEmpty(), qPrintable(what));
                    break;
                case ReaderAction::StopReading:
                    press(keys);
                    QVERIFY2(screen->findChild<ReadAloud *>()->state() == ReadAloud::State::Stopped,
                             qPrintable(what));
                    break;
                case ReaderAction::FullScreen:
                    press(keys);
                    QVERIFY2(screen->fullScreen(), qPrintable(what));
                    screen->setFullScreen(false);
                    break;
                case ReaderAction::KeysSheet:
                    press(keys);
                    QTRY_VERIFY2(screen->keysSheet() && screen->keysSheet()->isVisible(), qPrintable(what));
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

QTEST_MAIN(TestReaderKeys)
#include "test_reader_keys.moc"
