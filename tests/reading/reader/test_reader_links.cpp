// The book's own links and printed page numbers in the real reader, on a
// generated book shaped like a real one: front matter numbered i–xvi, a
// contents page whose links lead by page and by every kind of named
// destination, and a web link.
#include "linked_pdf.h"
#include "reader_window.h"
#include "screens/common/open_external.h"
#include "screens/reading/book/book_link_source.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/book_search.h"
#include "screens/reading/pages/search_results.h"
#include "screens/reading/pages/page_marks.h"
#include "screens/reading/view/page_links.h"
#include "screens/reading/view/thumbnail_panel.h"

#include <QAccessible>
#include <QApplication>
#include <QSpinBox>

using namespace velira;

namespace {

constexpr int front = 16;
constexpr int body = 165;

struct LinkedReader : ServedReader
{
    LinkedReader(const QByteArray &pdf)
        : ServedReader(pdf)
    {
    }

    BookLinkSource *found() const { return screen->body()->book()->links(); }
    PageLinks *links() const { return screen->findChild<PageLinks *>(); }
    QSpinBox *field() const { return screen->findChild<QSpinBox *>(QStringLiteral("readerPageField")); }

    // Where a link of the contents page is drawn now.
    QPoint centreOf(int page, const QRectF &area) const
    {
        return pages()->markRectInView(PageMark { page, { area } }).center();
    }

    void type(const QString &text) const
    {
        field()->setFocus();
        field()->selectAll();
        QTest::keyClicks(field(), text);
        QTest::keyClick(field(), Qt::Key_Return);
    }
};

} // namespace

class TestReaderLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsEachLinkToItsPlace_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("tooltip");
        const LinkedPdf pdf = LinkedPdf::sampleBook(front, body);
        for (int i = 0; i < pdf.links.size(); ++i) {
            const LinkedPdf::Link &link = pdf.links.at(i);
            const QString tooltip = link.kind == LinkedPdf::Kind::Web
                ? QString::fromLatin1(link.url)
                : QStringLiteral("Ir para a página %1").arg(link.target - front + 1);
            QTest::addRow("link %d", i) << i << tooltip;
        }
    }

    void followsEachLinkToItsPlace()
    {
        QFETCH(int, index);
        QFETCH(QString, tooltip);
        const LinkedPdf pdf = LinkedPdf::sampleBook(front, body);
        const LinkedPdf::Link &link = pdf.links.at(index);
        LinkedReader reader(pdf.bytes());
        QVERIFY(reader.ready());
        QStringList opened;
        setUrlOpener(&reader.shown.window, [&opened](QUrl url) -> QCoro::Task<bool> {
            opened.append(url.toString());
            co_return true;
        });
        PageView *pages = reader.pages();
        pages->goToPage(1);
        QTRY_VERIFY(reader.found()->linksRead());
        pages->reveal(PageMark { link.page, { link.area } });
        const QPoint at = reader.centreOf(link.page, link.area);
        QVERIFY(pages->viewport()->rect().contains(at));

        QTest::mouseMove(pages->viewport(), at);
        QTRY_COMPARE(pages->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(reader.links()->targetText(*reader.links()->linkAt(at)), tooltip);
        // Beside it, on the page's margin.
        QTest::mouseMove(pages->viewport(),
                         reader.centreOf(link.page, QRectF(10, link.area.top(), 20, link.area.height())));
        QTRY_VERIFY(pages->viewport()->cursor().shape() != Qt::PointingHandCursor);

        QTest::mouseClick(pages->viewport(), Qt::LeftButton, {}, at);
        if (link.kind == LinkedPdf::Kind::Web) {
            QTRY_COMPARE(opened, QStringList { QString::fromLatin1(link.url) });
            QCOMPARE(pages->currentPage(), 1);
            return;
        }
        QCOMPARE(pages->currentPage(), link.target);
        // The destination's spot at the top of the view.
        QCOMPARE(pages->topOfView().first, link.target);
        QVERIFY2(std::abs(pages->topOfView().second - link.top) < 2,
                 qPrintable(QString::number(pages->topOfView().second)));
        QVERIFY(opened.isEmpty());
        // A jump like any: Alt+Left comes back to the contents.
        QTest::keyClick(pages, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(pages->currentPage(), 1);
        QCOMPARE(reader.shown.stack->depth(), 1);
    }

    // Tab from the pages reaches the links of the page being read, each an
    // accessible link naming its target; Enter follows it.
    void keyboardReachesTheLinks()
    {
        LinkedReader reader(LinkedPdf::sampleBook(front, body).bytes());
        QVERIFY(reader.ready());
        PageView *pages = reader.pages();
        pages->goToPage(1);
        QTRY_VERIFY(reader.found()->linksRead());
        pages->setFocus();
        QTest::keyClick(pages, Qt::Key_Tab);
        QWidget *reached = reader.links()->focusedLink();
        QCOMPARE(QApplication::focusWidget(), reached);
        QAccessibleInterface *link = QAccessible::queryAccessibleInterface(reached);
        QCOMPARE(link->role(), QAccessible::Link);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("Ir para a página 1"));
        // Escape gives the keyboard back to the pages, and the book stays.
        QTest::keyClick(reached, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), pages);
        QCOMPARE(reader.shown.stack->depth(), 1);
        QTest::keyClick(pages, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), reached);
        QTest::keyClick(reached, Qt::Key_Tab);
        QCOMPARE(link->text(QAccessible::Name), QStringLiteral("Ir para a página 2"));
        QTest::keyClick(reached, Qt::Key_Return);
        QCOMPARE(pages->currentPage(), front + 1);
        QCOMPARE(QApplication::focusWidget(), pages);
        // A page without links keeps Tab's usual way.
        pages->goToPage(30);
        QTest::keyClick(pages, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != reached);
    }

    // The field speaks the printed numbers where the book has them, and
    // reads a printed number, "#" and a place; a book without them is as
    // before.
    void pageFieldReadsPrintedNumbers_data()
    {
        QTest::addColumn<bool>("labelled");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("shown");
        QTest::newRow("printed 9") << true << u"9"_qs << 24 << u"Página 9 (25 de 181)"_qs;
        QTest::newRow("printed ix") << true << u"ix"_qs << 8 << u"Página ix (9 de 181)"_qs;
        QTest::newRow("ninth page") << true << u"#9"_qs << 8 << u"Página ix (9 de 181)"_qs;
        QTest::newRow("beyond the labels") << true << u"170"_qs << 169 << u"Página 154 (170 de 181)"_qs;
        QTest::newRow("no labels") << false << u"9"_qs << 8 << u"Página 9 de 181"_qs;
    }

    void pageFieldReadsPrintedNumbers()
    {
        QFETCH(bool, labelled);
        QFETCH(QString, typed);
        QFETCH(int, page);
        QFETCH(QString, shown);
        LinkedPdf pdf = LinkedPdf::sampleBook(front, body);
        if (!labelled)
            pdf.labels.clear();
        LinkedReader reader(pdf.bytes());
        QVERIFY(reader.ready());
        if (labelled)
            QTRY_COMPARE(reader.field()->text(), QStringLiteral("Página i (1 de 181)"));
        else
            QTRY_VERIFY(reader.found()->linksRead());
        reader.type(typed);
        QCOMPARE(reader.pages()->currentPage(), page);
        QCOMPARE(reader.field()->text(), shown);
        if (labelled && page == 8)
            QCOMPARE(reader.field()->accessibleDescription(), QStringLiteral("Página ix, 9 de 181"));
        // The thumbnails name the pages the same way.
        const QAbstractItemModel *thumbnails = reader.screen->body()->thumbnails()->model();
        QCOMPARE(thumbnails->index(8, 0).data(Qt::AccessibleTextRole).toString(),
                 labelled ? u"Página ix"_qs : u"Página 9"_qs);
        // A jump like any.
        QTest::keyClick(reader.pages(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(reader.pages()->currentPage(), 0);

        // The search's list names the pages the same way.
        BookSearch *search = reader.screen->body()->search();
        search->setText(QStringLiteral("Pagina 9"), 0);
        QTRY_VERIFY(search->isComplete());
        const SearchResultsModel &results = search->results();
        QVERIFY(results.rowCount() > 0);
        QCOMPARE(results.index(0, 0).data(SearchResultsModel::PageRole).toInt(), 8);
        QVERIFY2(results.index(0, 0).data(Qt::AccessibleTextRole).toString().startsWith(
                     labelled ? u"Página ix: "_qs : u"Página 9: "_qs),
                 qPrintable(results.index(0, 0).data(Qt::AccessibleTextRole).toString()));
    }
};

QTEST_MAIN(TestReaderLinks)
#include "test_reader_links.moc"
