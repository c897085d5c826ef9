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
