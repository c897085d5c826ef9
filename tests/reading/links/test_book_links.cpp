// The book's own links read from its bytes: each kind of destination,
// web addresses, and input that is broken or hostile.
#include "screens/reading/links/book_links.h"

#include "linked_pdf.h"

#include <QTest>

using namespace velira;

// Makes std::optional<qreal> a type QVariant can carry, so the left and top columns can tell "no
// coordinate" (an empty optional) from a coordinate of 0.
Q_DECLARE_METATYPE(std::optional<qreal>)

namespace {

// Gives two numbered pages and one link, which the tests find in the first page's list, since its
// page is left at the default. The second page stays without links, so a result of two lists also
// shows that pages without links get an entry.
LinkedPdf withWebLink(const QByteArray &url)
{
    LinkedPdf pdf = LinkedPdf::numbered(2);
    LinkedPdf::Link link;
    link.area = QRectF(72, 300, 120, 14);
    link.kind = LinkedPdf::Kind::Web;
    link.url = url;
    pdf.links.append(link);
    return pdf;
}

} // namespace

// The slots share no fields: each builds its own book and hands its bytes to readBookLinks. A
// result that isn't empty holds one list per page, indexed from 0, so links.at(1) is the second
// page.
class TestBookLinks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsEachKind_data()
    {
        QTest::addColumn<int>("origin"); // where the pages' box starts
        QTest::addColumn<int>("index");
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<int>("page");
        QTest::addColumn<std::optional<qreal>>("left");
        QTest::addColumn<std::optional<qreal>>("top");
        QTest::addColumn<QString>("url");

        const std::optional<qreal> none;
        // Each kind is tried with the box at 0 and at 40, and the expected area, left and top are
        // the same for both: positions must come out relative to the box, not to the file's raw
        // coordinates.
        for (const int origin : { 0, 40 }) {
            // Returns a pointer because a plain auto return type would copy the QTestData, which
            // can't be copied. The origin is streamed here, so the rows below start at the index
            // column.
            const auto row
                = [&](const char *name) { return &(QTest::addRow("%s, box at %d", name, origin) << origin); };
            *row("a page") << 0 << QRectF(72, 100, 200, 14) << 4 << std::optional<qreal>(72)
                           << std::optional<qreal>(150) << QString();
            *row("a name in the tree") << 1 << QRectF(72, 120, 200, 14) << 5 << std::optional<qreal>(72)
                                       << std::optional<qreal>(150) << QString();
            *row("a name in the old dictionary")
                << 2 << QRectF(72, 140, 200, 14) << 6 << std::optional<qreal>(72) << std::optional<qreal>(150)
                << QString();
            *row("a GoTo action by name") << 3 << QRectF(72, 160, 200, 14) << 5 << std::optional<qreal>(72)
                                          << std::optional<qreal>(150) << QString();
            *row("a GoTo action, fit to width")
                << 4 << QRectF(72, 180, 200, 14) << 7 << none << std::optional<qreal>(150) << QString();
            *row("a name for a dictionary") << 6 << QRectF(72, 240, 200, 14) << 6 << std::optional<qreal>(72)
                                            << std::optional<qreal>(150) << QString();
            *row("a web address") << 5 << QRectF(72, 220, 200, 14) << -1 << none << none
                                  << QStringLiteral("https://example.org/velira?a=1");
        }
    }

    void readsEachKind()
    {
        QFETCH(int, origin);
        QFETCH(int, index);
        QFETCH(QRectF, area);
        QFETCH(int, page);
        QFETCH(std::optional<qreal>, left);
        QFETCH(std::optional<qreal>, top);
        QFETCH(QString, url);
        LinkedPdf pdf = LinkedPdf::sampleBook(4, 6);
        // The two offsets differ, 40 across and 20 down the other axis, so a reader that mixed
        // them up would miss the expected area.
        pdf.originX = origin;
        pdf.originY = origin / 2;
        const QList<QList<BookLink>> links = readBookLinks(pdf.bytes(), int(pdf.pages.size()));
        // All seven links of the ten-page sample are on its second page; the first must come out
        // empty, not be skipped.
        QCOMPARE(links.size(), 10);
        QCOMPARE(links.at(0).size(), 0);
        QCOMPARE(links.at(1).size(), 7);
        const BookLink &link = links.at(1).at(index);
        QCOMPARE(link.area, area);
        QCOMPARE(link.page, page);
        // A link leads either to a page or to the web: page is -1 just in the row that has a url.
        QCOMPARE(link.isInner(), page >= 0);
        QCOMPARE(link.left, left);
        QCOMPARE(link.top, top);
        QCOMPARE(link.url, url);
        QCOMPARE(link.isWeb(), !url.isEmpty());
    }

    void webAddresses_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<QString>("kept");

        QTest::newRow("http") << QByteArray("http://example.org/a") << QStringLiteral("http://example.org/a");
        QTest::newRow("spaces around")
            << QByteArray("  https://example.org/  ") << QStringLiteral("https://example.org/");
        // The literal yields javascript:alert\(1\), the backslash being PDF's escape for a
        // parenthesis within a string.
        QTest::newRow("a script") << QByteArray("javascript:alert\\(1\\)") << QString();
        QTest::newRow("a file") << QByteArray("file:///etc/passwd") << QString();
        QTest::newRow("a program") << QByteArray("ms-settings:privacy") << QString();
        QTest::newRow("no host") << QByteArray("https:///path") << QString();
        QTest::newRow("empty") << QByteArray() << QString();
    }

    // Only web addresses reach the browser; the rest lead nowhere.
    void webAddresses()
    {
        QFETCH(QByteArray, url);
        QFETCH(QString, kept);
        const QList<QList<BookLink>> links = readBookLinks(withWebLink(url).bytes(), 2);
        QCOMPARE(links.size(), 2);
        // An empty kept means the link itself is dropped, not that it is returned with an empty
        // url.
        QCOMPARE(links.at(0).size(), kept.isEmpty() ? 0 : 1);
        if (!kept.isEmpty())
            QCOMPARE(links.at(0).at(0).url, kept);
    }

    void brokenInput_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("pages"); // read when the file is whole enough

        const QByteArray book = LinkedPdf::sampleBook(4, 6).bytes();
        QTest::newRow("nothing") << QByteArray() << 10;
        QTest::newRow("not a PDF") << QByteArray("<html>nada aqui</html>") << 10;
        QTest::newRow("cut in half") << book.left(book.size() / 2) << 10;
        // The replacement is as long as the original, so no other byte moves. It also hits the end
        // of "startxref".
        QTest::newRow("its table of places gone") << QByteArray(book).replace("xref", "xxxx") << 10;
        // The leading space spares "endobj": just the openings of objects are changed.
        QTest::newRow("its objects scrambled") << QByteArray(book).replace(" obj", " jbo") << 10;
        // Bytes changed here and there, the same every run.
        quint32 state = 2463534242u;
        // A xorshift generator: the seed must not be 0, which would give 0 for ever, and quint32
        // lets the shifts drop high bits without undefined behaviour.
        const auto next = [&] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        };
        for (int copy = 0; copy < 40; ++copy) {
            QByteArray changed = book;
            // One to eight changes: copy 0 makes one, copy 7 eight, copy 8 one again. The right
            // side of the assignment is evaluated first, so the value is drawn before the
            // position, in the same order on every compiler.
            for (int n = 0; n < 1 + copy % 8; ++n)
                changed[qsizetype(next() % quint32(changed.size()))] = char(next() & 0xFF);
            QTest::addRow("changed bytes %d", copy) << changed << 10;
        }
    }

    // A broken book never throws, gives every page or none, and any link
    // read still leads into it.
    void brokenInput()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, pages);
        const QList<QList<BookLink>> links = readBookLinks(bytes, 10);
        QVERIFY2(links.isEmpty() || links.size() == pages, qPrintable(QString::number(links.size())));
        for (const QList<BookLink> &page : links) {
            for (const BookLink &link : page)
                QVERIFY(link.isWeb() || (link.page >= 0 && link.page < links.size()));
        }
    }

    void dropsLinksToNowhere()
    {
        LinkedPdf pdf = LinkedPdf::numbered(3);
        LinkedPdf::Link outside;
        outside.area = QRectF(72, 100, 100, 14);
        outside.target = 40; // an object the file does not hold
        // Differs from the other link in its target alone, so the single link left shows that the
        // bad one is dropped without taking its neighbours along.
        LinkedPdf::Link inside = outside;
        inside.target = 2;
        pdf.links = { outside, inside };
        const QList<QList<BookLink>> links = readBookLinks(pdf.bytes(), int(pdf.pages.size()));
        QCOMPARE(links.at(0).size(), 1);
        QCOMPARE(links.at(0).at(0).page, 2);
    }

    void boundsItsWork()
    {
        const QByteArray book = LinkedPdf::sampleBook(4, 6).bytes();
        // The engine counts otherwise: no page is trusted.
        QCOMPARE(readBookLinks(book, 9).size(), 0);
        // Already set before the call: a stopped read must give an empty list, not the pages read
        // so far.
        const std::atomic_bool stop = true;
        QCOMPARE(readBookLinks(book, 10, {}, &stop).size(), 0);

        // Limits cut the result short instead of emptying it: three of the ten pages, and two of
        // the second page's seven links.
        BookLinkLimits limits;
        limits.pages = 3;
        limits.linksPerPage = 2;
        const QList<QList<BookLink>> links = readBookLinks(book, 10, {}, nullptr, limits);
        QCOMPARE(links.size(), 3);
        QCOMPARE(links.at(1).size(), 2);
    }
};

// A QCoreApplication is enough: these tests work on bytes and open no window.
QTEST_GUILESS_MAIN(TestBookLinks)
#include "test_book_links.moc"
