// Two pages a row in the real reader: the keys, the page field, the
// thumbnails, search and reading aloud go by pairs, and a view too narrow
// for two readable pages shows one and says why.
#include "reader_window.h"
#include "screens/reading/book/page_reading.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/aloud/read_aloud.h"
#include "screens/reading/reader/reader_toolbar.h"
#include "screens/reading/view/page_thumbnail_model.h"
#include "screens/reading/view/reader_preferences.h"
#include "screens/reading/view/thumbnail_panel.h"
#include "spoken_book.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

using namespace velira;

namespace {

// `count` numbered A5 pages: two fit side by side in a view 940 wide.
QByteArray a5Book(int count, TestPdf pdf = {})
{
    if (pdf.pages.isEmpty())
        pdf = TestPdf::numbered(count);
    pdf.width = 420;
    pdf.height = 595;
    return pdf.bytes();
}

// The reader on two pages a row, chosen as a reader does: the toolbar's
// toggle.
struct PairedReader : ServedReader
{
    explicit PairedReader(const QByteArray &pdf, QSize size = { 1280, 800 })
        : ServedReader(pdf, readableBook(), size)
    {
        QVERIFY(ready());
        toggle()->click();
    }

    QToolButton *toggle() const { return screen->body()->toolbar()->twoPagesToggle(); }
    ReaderPreferences &preferences() const { return ReaderPreferences::of(screen); }
    bool inView(int page) const
    {
        return pages()->viewport()->rect().intersects(pages()->pageRectInView(page));
    }
    // Side by side on one baseline, the first on the left.
    bool sideBySide(int left, int right) const
    {
        const QRect one = pages()->pageRectInView(left);
        const QRect other = pages()->pageRectInView(right);
        return one.right() < other.left() && one.bottom() == other.bottom();
    }
};

} // namespace

class TestReaderTwoPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pairsByKeysFieldAndThumbnails()
    {
        PairedReader reader(a5Book(12));
        PageView *pages = reader.pages();
        QVERIFY(reader.preferences().twoPages());
        QVERIFY(pages->twoPagesShown());
        QVERIFY(reader.toggle()->isChecked());
        // The cover alone on the right half, then 2-3 side by side.
        QCOMPARE(pages->currentPage(), 0);
        QVERIFY(pages->pageRectInView(0).left() > pages->viewport()->width() / 2);
        QVERIFY(reader.sideBySide(1, 2));

        const QList<std::pair<int, int>> forth { { 1, 2 }, { 3, 4 }, { 5, 6 } };
        for (const auto &[left, right] : forth) {
            QTest::keyClick(pages, Qt::Key_Right);
            QCOMPARE(pages->currentPage(), left);
            QCOMPARE(pages->pagesBeingRead(), std::pair(left, right));
            QVERIFY(reader.inView(left) && reader.inView(right));
            QCOMPARE(ReaderWindow::pageText(reader.screen), QStringLiteral("Página %1 de 12").arg(left + 1));
        }
        QTest::keyClick(pages, Qt::Key_Left);
        QCOMPARE(pages->pagesBeingRead(), std::pair(3, 4));
        // The last page of an even book stands alone, on the left.
        QTest::keyClick(pages, Qt::Key_End);
        QCOMPARE(pages->pagesBeingRead(), std::pair(11, 11));
        QVERIFY(pages->pageRectInView(11).right() < pages->viewport()->width() / 2);
        QTest::keyClick(pages, Qt::Key_Left);
        QCOMPARE(pages->pagesBeingRead(), std::pair(9, 10));
        QTest::keyClick(pages, Qt::Key_Home);
        QCOMPARE(pages->pagesBeingRead(), std::pair(0, 0));

        // A page typed in the field shows its pair; the field names the left page.
        auto *field = reader.screen->findChild<QSpinBox *>(QStringLiteral("readerPageField"));
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("5"));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(pages->pagesBeingRead(), std::pair(3, 4));
        QCOMPARE(ReaderWindow::pageText(reader.screen), QStringLiteral("Página 4 de 12"));

        // The thumbnails frame both pages of the pair, and follow it.
        reader.screen->body()->toolbar()->thumbnailsToggle()->click();
        QVERIFY(pages->twoPagesShown());
        const PageThumbnailModel *model = reader.screen->body()->thumbnails()->thumbnails();
        const auto framed = [model] {
            QList<int> rows;
            for (int row = 0; row < model->rowCount(); ++row) {
                if (model->index(row).data(PageThumbnailModel::CurrentRole).toBool())
                    rows.append(row);
            }
            return rows;
        };
        QCOMPARE(framed(), (QList<int> { 3, 4 }));
        QTest::keyClick(pages, Qt::Key_Right);
        QCOMPARE(framed(), (QList<int> { 5, 6 }));
        // Back to one page: one framed.
        reader.toggle()->click();
        QVERIFY(!pages->twoPagesShown());
        QCOMPARE(framed(), (QList<int> { 5 }));
    }

    // Below the width where two pages are readable, one page is shown, the
    // choice stays, and the toggle says why; wider again, the pairs return.
    void narrowViewFallsBackToOnePage()
    {
        PairedReader reader(a5Book(12), { 1280, 800 });
        PageView *pages = reader.pages();
        QVERIFY(pages->twoPagesShown());
        QVERIFY(!reader.toggle()->toolTip().contains(QStringLiteral("uma página")));
        pages->goToPage(4);
        QCOMPARE(pages->currentPage(), 3);

        reader.shown.window.resize(900, 800);
        reader.shown.stack->resize(900, 800);
        QTRY_VERIFY(!pages->twoPagesShown());
        QVERIFY(pages->viewport()->width() < 940);
        QVERIFY(reader.preferences().twoPages());
        QVERIFY(reader.toggle()->isChecked());
        QVERIFY(reader.toggle()->toolTip().contains(QStringLiteral("Por ora, uma página")));
        QVERIFY(!reader.toggle()->accessibleDescription().isEmpty());
        QCOMPARE(pages->pagesBeingRead(), std::pair(3, 3));
        QVERIFY(reader.inView(3));
        QTest::keyClick(pages, Qt::Key_Right);
        QCOMPARE(pages->currentPage(), 4);

        reader.shown.window.resize(1280, 800);
        reader.shown.stack->resize(1280, 800);
        QTRY_VERIFY(pages->twoPagesShown());
        QCOMPARE(pages->pagesBeingRead(), std::pair(3, 4));
        QVERIFY(reader.toggle()->accessibleDescription().isEmpty());
    }

    // A thumbnail clicked opens its pair, and the list's keyboard row stays
    // on that thumbnail: down and Enter from it go on from there.
    void thumbnailClickedKeepsItsRow_data()
    {
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("pairAfterDownEnter"); // its first page
        QTest::newRow("right page of a pair") << 2 << 3;
        QTest::newRow("right page further on") << 6 << 7;
        QTest::newRow("left page of a pair") << 5 << 5;
    }

    void thumbnailClickedKeepsItsRow()
    {
        QFETCH(int, clicked);
        QFETCH(int, pairAfterDownEnter);
        PairedReader reader(a5Book(12));
        PageView *pages = reader.pages();
        reader.screen->body()->toolbar()->thumbnailsToggle()->click();
        ThumbnailPanel *panel = reader.screen->body()->thumbnails();
        QTRY_VERIFY(panel->isVisible());
        const QModelIndex row = panel->model()->index(clicked, 0);
        panel->scrollTo(row);
        QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, panel->visualRect(row).center());
        const int left = clicked % 2 == 1 ? clicked : clicked - 1;
        QTRY_COMPARE(pages->pagesBeingRead(), std::pair(left, left + 1));
        QCOMPARE(panel->currentIndex().row(), clicked);
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Down);
        QCOMPARE(panel->currentIndex().row(), clicked + 1);
        QTest::keyClick(panel, Qt::Key_Return);
        QTRY_COMPARE(pages->pagesBeingRead(), std::pair(pairAfterDownEnter, pairAfterDownEnter + 1));
        QCOMPARE(panel->currentIndex().row(), clicked + 1);
    }

    // Inside a pair, the page field, the line under the pages and the
    // screen reader name the page being read: the hit stepped to on the
    // right page, the right page at the very end of the book.
    void pageBeingReadInsideAPair_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<bool>("search"); // else End
        QTest::addColumn<int>("read"); // 0-based
        QTest::addColumn<QString>("progress");
        QTest::newRow("a hit on the right page")
            << 12 << true << 2 << QStringLiteral("Falta 1 página neste capítulo • 25 % do livro");
        QTest::newRow("the end of an odd book")
            << 11 << false << 10 << QStringLiteral("Última página deste capítulo • 100 % do livro");
    }

    void pageBeingReadInsideAPair()
    {
        QFETCH(int, pageCount);
        QFETCH(bool, search);
        QFETCH(int, read);
        QFETCH(QString, progress);
        PairedReader reader(a5Book(pageCount, bookWithOutline(pageCount)), { 1400, 800 });
        PageView *pages = reader.pages();
        PageReading *text = reader.screen->body()->book()->reading();
        if (search) {
            reader.screen->body()->openSearch();
            auto *field = reader.screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
            QTest::keyClicks(field, QStringLiteral("agulha"));
            QTRY_VERIFY(reader.screen->body()->search()->isComplete());
            QTest::keyClick(field, Qt::Key_Return);
        } else {
            QTest::keyClick(pages, Qt::Key_End);
        }
        QTRY_COMPARE(pages->pagesBeingRead(), std::pair(read - 1, read));
        QTRY_COMPARE(reader.screen->body()->book()->navigator()->currentPage(), read);
        QCOMPARE(ReaderWindow::pageText(reader.screen), QStringLiteral("Página %1 de %2").arg(read + 1).arg(pageCount));
        auto *line = reader.screen->findChild<QLabel *>(QStringLiteral("readerProgress"));
        QTRY_COMPARE(line->text(), progress); // the outline comes after page 1
        QCOMPARE(text->page(), read);
        QCOMPARE(text->name(), QStringLiteral("Página %1 de %2").arg(read + 1).arg(pageCount));
    }

    // "Página inteira" on two pages shows every pair whole, a pair with a
    // landscape page too, whichever pair was read when the view was fitted
    // or resized.
    void fitPageShowsEveryPairWhole_data()
    {
        QTest::addColumn<int>("readAt");
        QTest::newRow("read on a portrait pair") << 1;
        QTest::newRow("read on the landscape pair") << 5;
    }

    void fitPageShowsEveryPairWhole()
    {
        QFETCH(int, readAt);
        TestPdf pdf = TestPdf::numbered(12);
        pdf.landscape = { 5 };
        PairedReader reader(a5Book(12, pdf));
        PageView *pages = reader.pages();
        pages->goToPage(readAt);
        QTest::mouseClick(reader.screen->findChild<QToolButton *>(QStringLiteral("readerFitPage")), Qt::LeftButton);
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitPage);
        const QSize before = pages->viewport()->size();
        // A view where the landscape pair is held by its width, the others
        // by their height.
        reader.shown.window.resize(1300, 1000);
        reader.shown.stack->resize(1300, 1000);
        QTRY_VERIFY(pages->viewport()->size() != before);
        QCOMPARE(pages->zoomMode(), PageView::ZoomMode::FitPage);
        QVERIFY(pages->twoPagesShown());
        QCOMPARE(pages->horizontalScrollBar()->maximum(), 0);
        const QSize view = pages->viewport()->size();
        const PageLayout &layout = pages->layout();
        for (int first = 1; first < pages->pageCount(); first = layout.nextRow(first)) {
            const QRectF row = layout.rowRect(first);
            const QString where = QStringLiteral("pair from page %1: %2x%3 in %4x%5")
                                      .arg(first + 1)
                                      .arg(row.width())
                                      .arg(row.height())
                                      .arg(view.width())
                                      .arg(view.height());
            QVERIFY2(row.left() >= 0 && row.right() <= view.width() && row.height() <= view.height(),
                     qPrintable(where));
            // As large as the view allows, not smaller to suit another pair.
            QVERIFY2(row.width() >= view.width() - 2 * PageLayout::margin - 2
                         || row.height() >= view.height() - 2 * PageLayout::margin - 2,
                     qPrintable(where));
        }
    }

    // Zoomed far out, every page in view gets its search marks, however
    // many pages that is, on one page a row and on two.
    void searchMarksEveryPageInView_data()
    {
        QTest::addColumn<bool>("paired");
        QTest::newRow("one page a row") << false;
        QTest::newRow("two pages a row") << true;
    }

    void searchMarksEveryPageInView()
    {
        QFETCH(bool, paired);
        // More hits a page than are placed before the page is wanted.
        TestPdf pdf = TestPdf::numbered(60);
        for (QStringList &lines : pdf.pages) {
            for (int line = 0; line < BookSearch::locatedAtOnce / 4 + 1; ++line)
                lines.append(QStringLiteral("agulha agulha agulha agulha"));
        }
        PairedReader reader(a5Book(60, pdf), { 1280, 1000 });
        if (!paired)
            reader.toggle()->click();
        PageView *pages = reader.pages();
        QCOMPARE(pages->twoPagesShown(), paired);
        pages->goToPage(20);
        pages->setZoom(PageLayout::minimumZoom);
        reader.screen->body()->openSearch();
        auto *field = reader.screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
        QTest::keyClicks(field, QStringLiteral("agulha"));
        QTRY_VERIFY(reader.screen->body()->search()->isComplete());
        QList<int> inView;
        for (int page = 0; page < pages->pageCount(); ++page) {
            if (reader.inView(page))
                inView.append(page);
        }
        // More than the eight pages from the one being read on.
        QVERIFY2(inView.size() > 8, qPrintable(QString::number(inView.size())));
        const auto marked = [pages] {
            QList<int> list;
            for (const PageMark &mark : pages->marks(MarkLayer::Search))
                if (!list.contains(mark.page))
                    list.append(mark.page);
            return list;
        };
        for (const int page : inView)
            QTRY_VERIFY2(marked().contains(page), qPrintable(QStringLiteral("page %1 unmarked").arg(page + 1)));
    }

    // Stepping through hits lands on the right-hand page of a pair without
    // leaving the pair, and the mark is drawn there.
    void searchStepsOntoTheRightPage()
    {
        TestPdf pdf = bookWithOutline(12); // "agulha" on pages 3 and 9
        PairedReader reader(a5Book(12, pdf), { 1400, 800 });
        PageView *pages = reader.pages();
        QVERIFY(pages->twoPagesShown());
        reader.screen->body()->openSearch();
        auto *field = reader.screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
        QVERIFY(field && field->hasFocus());
        QTest::keyClicks(field, QStringLiteral("agulha"));
        QTRY_VERIFY(reader.screen->body()->search()->isComplete());
        for (const auto &[left, right] : { std::pair(1, 2), std::pair(7, 8), std::pair(1, 2) }) {
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_COMPARE(pages->pagesBeingRead(), std::pair(left, right));
            const std::optional<PageMark> hit = reader.screen->body()->search()->currentHit();
            QVERIFY(hit && hit->page == right);
            QTRY_VERIFY(pages->pageRectInView(right).contains(pages->markRectInView(*hit)));
            QVERIFY(pages->viewport()->rect().intersects(pages->markRectInView(*hit)));
            QVERIFY(reader.sideBySide(left, right));
        }
    }

    // A hit stepped to on the right page of a pair is the page a screen
    // reader reads, and the page it was read from is the place jumped from.
    void screenReaderFollowsAHitOntoTheRightPage()
    {
        TestPdf pdf = bookWithOutline(12); // "agulha" on pages 3 and 9
        PairedReader reader(a5Book(12, pdf), { 1400, 800 });
        BookModel *book = reader.screen->body()->book();
        PageReading *text = book->reading();
        text->want();
        QTRY_VERIFY(text->isTaken());
        reader.screen->body()->openSearch();
        auto *field = reader.screen->findChild<QLineEdit *>(QStringLiteral("readerSearchField"));
        QTest::keyClicks(field, QStringLiteral("agulha"));
        QTRY_VERIFY(reader.screen->body()->search()->isComplete());
        int from = 0;
        for (const auto &[left, right] : { std::pair(1, 2), std::pair(7, 8) }) {
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_COMPARE(reader.pages()->pagesBeingRead(), std::pair(left, right));
            QTRY_COMPARE(text->page(), right);
            QCOMPARE(text->name(), QStringLiteral("Página %1 de 12").arg(right + 1));
            QCOMPARE(book->navigator()->jumpedFrom(), from);
            QTRY_VERIFY(text->isTaken());
            QVERIFY(text->text().text.contains(QStringLiteral("agulha"), Qt::CaseInsensitive));
            from = right;
        }
    }

    // Reading aloud goes from the cover to the pair after it, and across the
    // pair without moving the view; a screen reader reading on reads the
    // right page where it stands.
    void readAloudAndScreenReaderAcrossAPair()
    {
        SpokenBook book;
        book.pages = { { u"Capa do livro."_qs }, { u"Primeira frase da esquerda."_qs },
                       { u"Frase da direita."_qs }, { u"Outra página."_qs } };
        ServedReader reader;
        reader.service.serve(book.bytes());
        reader.open();
        QVERIFY(reader.ready());
        reader.screen->body()->toolbar()->twoPagesToggle()->click();
        PageView *pages = reader.pages();
        QVERIFY(pages->twoPagesShown());
        auto *reading = reader.screen->findChild<ReadAloud *>();
        auto *play = reader.screen->findChild<QToolButton *>(u"readAloudPlay"_qs);
        QVERIFY(reading && play);
        const auto settled = [reading] { return QTest::qWaitFor([reading] { return !reading->isSeeking(); }); };
        RecordingSpeaker *speaker = reader.shown.speaker;

        QTest::mouseClick(play, Qt::LeftButton);
        QVERIFY(settled());
        QCOMPARE(speaker->said.constLast(), u"Capa do livro."_qs);
        speaker->finish();
        QVERIFY(settled());
        QCOMPARE(speaker->said.constLast(), u"Primeira frase da esquerda."_qs);
        QCOMPARE(pages->pagesBeingRead(), std::pair(1, 2));
        const int top = pages->verticalScrollBar()->value();
        speaker->finish();
        QVERIFY(settled());
        QCOMPARE(speaker->said.constLast(), u"Frase da direita."_qs);
        QCOMPARE(pages->pagesBeingRead(), std::pair(1, 2));
        QCOMPARE(pages->verticalScrollBar()->value(), top);
        speaker->finish();
        QVERIFY(settled());
        QCOMPARE(speaker->said.constLast(), u"Outra página."_qs);
        QCOMPARE(pages->pagesBeingRead(), std::pair(3, 3));
        reading->stop();

        // The screen reader's text: the left page's, then, read past its
        // end, the right page's, with the pair still in view.
        pages->goToPage(1);
        const int pairTop = pages->verticalScrollBar()->value();
        PageReading *text = pages->model()->reading();
        text->want();
        QTRY_VERIFY(text->isTaken());
        QCOMPARE(text->page(), 1);
        QCOMPARE(text->name(), u"Página 2 de 4"_qs);
        text->setCaret(int(text->text().text.size()));
        QCOMPARE(text->page(), 2);
        QCOMPARE(pages->pagesBeingRead(), std::pair(1, 2));
        QCOMPARE(pages->verticalScrollBar()->value(), pairTop);
        QTRY_VERIFY(text->isTaken());
        text->setCaret(int(text->text().text.size()));
        QCOMPARE(text->page(), 3);
        QCOMPARE(pages->pagesBeingRead(), std::pair(3, 3));
    }
};

QTEST_MAIN(TestReaderTwoPages)
#include "test_reader_two_pages.moc"
