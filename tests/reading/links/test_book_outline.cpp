// The book's outline read from its bytes: nesting, each kind of
// destination, titles in the PDF's own encoding, and input that is broken
// or hostile; and the tree the outline panel shows of it.
#include "screens/reading/links/book_outline.h"
#include "screens/reading/links/outline_model.h"

#include "linked_pdf.h"

#include <QTest>

using namespace velira;

namespace {

// Every entry points at the same spot, 72 by 100, since these tests compare only the page it leads
// to. `name` stays empty for an entry that points straight at a page.
LinkedPdf::OutlineItem item(const QString &title, int level, LinkedPdf::Kind kind, int target,
                            const QString &name = {})
{
    LinkedPdf::OutlineItem entry;
    entry.title = title;
    entry.level = level;
    entry.to.kind = kind;
    entry.to.target = target;
    entry.to.left = 72;
    entry.to.top = 100;
    entry.to.name = name;
    return entry;
}

// Two chapters, the first with three sections, one of which leads nowhere.
LinkedPdf nestedBook()
{
    using Kind = LinkedPdf::Kind;
    // Ten pages put every target, 1 to 7, inside the book. A test has to pass 10 as the page count
    // too, or nothing is read.
    LinkedPdf pdf = LinkedPdf::numbered(10);
    // The items stand in reading order and `level` alone gives the nesting: an item belongs to the
    // nearest one above it with a lower level. So "Seção 1.2", fourth in the list, falls under
    // "Capítulo 1" at index 1. The tests rely on these positions.
    pdf.outline = {
        item(QStringLiteral("Prefácio"), 0, Kind::Page, 1),
        item(QStringLiteral("Capítulo 1"), 0, Kind::Named, 3, QStringLiteral("cap.1")),
        item(QStringLiteral("Seção 1.1"), 1, Kind::GoTo, 4, QStringLiteral("sec.1.1")),
        item(QStringLiteral("Seção 1.2"), 1, Kind::OldNamed, 5, QStringLiteral("sec12")),
        item(QStringLiteral("Sem destino"), 1, Kind::Page, -1),
        item(QStringLiteral("Capítulo 2"), 0, Kind::NamedDictionary, 7, QStringLiteral("cap2")),
    };
    return pdf;
}

} // namespace

class TestBookOutline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // `index` and `parent` are positions in the flat list that the reader returns; a parent of -1
    // marks a top-level entry.
    void readsTheTree_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("parent");
        QTest::addColumn<int>("page");
        QTest::newRow("a page") << 0 << QStringLiteral("Prefácio") << 0 << -1 << 1;
        QTest::newRow("a name in the tree") << 1 << QStringLiteral("Capítulo 1") << 0 << -1 << 3;
        QTest::newRow("a GoTo action") << 2 << QStringLiteral("Seção 1.1") << 1 << 1 << 4;
        QTest::newRow("an old name") << 3 << QStringLiteral("Seção 1.2") << 1 << 1 << 5;
        // An entry that leads nowhere keeps its place in the list, with page -1, so the entries
        // after it don't move up.
        QTest::newRow("nowhere") << 4 << QStringLiteral("Sem destino") << 1 << 1 << -1;
        QTest::newRow("a name for a dictionary") << 5 << QStringLiteral("Capítulo 2") << 0 << -1 << 7;
    }

    void readsTheTree()
    {
        QFETCH(int, index);
        const QList<OutlineEntry> entries = readBookOutline(nestedBook().bytes(), 10);
        // Checked before `at(index)`, which must not be called past the end; a failed comparison
        // leaves the test here.
        QCOMPARE(entries.size(), 6);
        const OutlineEntry &entry = entries.at(index);
        QTEST(entry.title, "title");
        QTEST(entry.level, "level");
        QTEST(entry.parent, "parent");
        QTEST(entry.place.page, "page");
    }

    void brokenOrHostile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("entries");

        LinkedPdf looped = nestedBook();
        // Set before `bytes()` writes the file. The count stays at 6, so no entry is read a second
        // time.
        looped.loop = true;
        QTest::newRow("a loop ends where it comes back") << looped.bytes() << 10 << 6;
        QTest::newRow("no outline") << LinkedPdf::numbered(3).bytes() << 3 << 0;
        // The file has ten pages. When the caller's count differs, the whole outline is given up
        // rather than matched to pages that may not be the same.
        QTest::newRow("the engine counts other pages") << nestedBook().bytes() << 11 << 0;
        QTest::newRow("not a PDF") << QByteArray("not a book at all") << 1 << 0;
        QTest::newRow("nothing") << QByteArray() << 0 << 0;
    }

    void brokenOrHostile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, pageCount);
        QTEST(int(readBookOutline(bytes, pageCount).size()), "entries");
    }

    // The damage is computed, not random, so a seed that fails fails again on the next run.
    void damagedBytesNeverThrow()
    {
        const QByteArray good = nestedBook().bytes();
        for (int seed = 1; seed <= 40; ++seed) {
            QByteArray bytes = good;
            for (int n = 0; n < 8; ++n) {
                // The sum is done in 64 bits because seed 40 alone passes 106 thousand million;
                // the remainder then keeps the position inside the file.
                const int at = int((quint64(seed) * 2654435761u + quint64(n) * 40503u) % quint64(bytes.size()));
                // The mask runs from 0x5a to 0x61 and is never 0, so each step changes the byte it
                // lands on.
                bytes[at] = char(bytes[at] ^ (0x5a + n));
            }
            const QList<OutlineEntry> entries = readBookOutline(bytes, 10);
            // Damage may lose entries but must not invent any. The seed is printed to find the
            // failing case.
            QVERIFY2(entries.size() <= 6, qPrintable(QString::number(seed)));
            // Only the upper bound is checked, as -1 is a valid answer for an entry without a
            // destination.
            for (const OutlineEntry &entry : entries)
                QVERIFY(entry.place.page < 10);
        }
    }

    void withinItsLimits()
    {
        OutlineLimits limits;
        limits.entries = 3;
        QCOMPARE(readBookOutline(nestedBook().bytes(), 10, {}, nullptr, limits).size(), 3);
        // Back to the defaults, so that the limit of three entries doesn't also cut the next case.
        limits = {};
        limits.depth = 1; // the sections are left out
        const QList<OutlineEntry> top = readBookOutline(nestedBook().bytes(), 10, {}, nullptr, limits);
        QCOMPARE(top.size(), 3);
        // The third entry is the second chapter, which shows that reading goes on past the
        // sections skipped under the first.
        QCOMPARE(top.at(2).title, QStringLiteral("Capítulo 2"));
        // The flag is already up when reading begins, so not even the first entry comes back.
        const std::atomic_bool stop = true;
        QVERIFY(readBookOutline(nestedBook().bytes(), 10, {}, &stop).isEmpty());
    }

    void modelShowsTheTree()
    {
        OutlineModel model;
        model.setEntries(readBookOutline(nestedBook().bytes(), 10));
        // Rows count siblings, not entries: "Capítulo 2" is entry 5 of the list but row 2 of the
        // top level.
        QCOMPARE(model.rowCount(), 3);
        const QModelIndex chapter = model.index(1, 0);
        QCOMPARE(chapter.data().toString(), QStringLiteral("Capítulo 1"));
        QCOMPARE(model.rowCount(chapter), 3);
        const QModelIndex section = model.index(1, 0, chapter);
        QCOMPARE(section.data().toString(), QStringLiteral("Seção 1.2"));
        QCOMPARE(section.data(OutlineModel::PageRole).toInt(), 5);
        // Indexes are equal only if row, column, internal data and model all agree, so `parent()`
        // has to rebuild the very index that `index()` gave.
        QCOMPARE(model.parent(section), chapter);
        QVERIFY(!model.parent(chapter).isValid());
        QCOMPARE(model.index(2, 0, chapter).data(OutlineModel::PageRole).toInt(), -1);
        QCOMPARE(model.index(2, 0).data(OutlineModel::PageRole).toInt(), 7);
        QCOMPARE(model.rowCount(model.index(0, 0)), 0);
        QVERIFY(!model.index(3, 0).isValid());
        // `chapter` and `section` belong to the old entries and must not be used from here on.
        model.setEntries({});
        QCOMPARE(model.rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestBookOutline)
#include "test_book_outline.moc"
