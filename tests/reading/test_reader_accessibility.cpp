// A screen reader's view of the reader: an accessibility client walks the
// whole tree on a short timer, the way Orca or NVDA do, while books
// download, open, zoom and close; child indexes that existed a moment ago
// are asked for again after the tree changed.
#include "reader_window.h"
#include "ui/scroll_area_accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QScrollBar>
#include <QTimer>

using namespace velira;

Q_DECLARE_METATYPE(velira::TestPdf)

namespace {

// Walks every accessible object under the application on each tick,
// reading what a client reads, and asks each parent for the child one past
// its count now and one past the count it had at the previous walk.
class TreeWalker : public QObject
{
public:
    int walks = 0;
    int nodes = 0;
    int scrollAreas = 0;
    QStringList stray; // answers for indexes that do not exist

    explicit TreeWalker(std::chrono::milliseconds every)
    {
        m_timer.setInterval(every);
        connect(&m_timer, &QTimer::timeout, this, &TreeWalker::walk);
        m_timer.start();
    }

    void walk()
    {
        visit(QAccessible::queryAccessibleInterface(qApp), 0);
        ++walks;
    }

private:
    void visit(QAccessibleInterface *node, int depth)
    {
        if (!node || !node->isValid() || depth > 60) {
            return;
        }
        ++nodes;
        if (qobject_cast<QAbstractScrollArea *>(node->object())) {
            ++scrollAreas;
        }
        const QString name = node->text(QAccessible::Name);
        node->text(QAccessible::Description);
        node->text(QAccessible::Value);
        node->text(QAccessible::Help);
        node->state();
        node->role();
        node->rect();
        for (const auto &[other, relation] : node->relations()) {
            if (other) {
                other->text(QAccessible::Name);
            }
        }
        if (QAccessibleInterface *parent = node->parent()) {
            parent->indexOfChild(node);
            parent->text(QAccessible::Name);
        }
        const int count = node->childCount();
        const QAccessible::Id id = QAccessible::uniqueId(node);
        const int before = m_counts.value(id, -1);
        m_counts.insert(id, count);
        for (int at = 0; at < count; ++at) {
            visit(node->child(at), depth + 1);
        }
        for (const int beyond : { count, before, -1 }) {
            if (beyond >= count || beyond == -1) {
                if (node->child(beyond)) {
                    stray.append(QStringLiteral("%1 (%2) child %3 of %4")
                                     .arg(name,
                                          QString::fromLatin1(node->object()
                                                                  ? node->object()->metaObject()->className()
                                                                  : "?"))
                                     .arg(beyond)
                                     .arg(count));
                }
            }
        }
    }

    QTimer m_timer;
    QHash<QAccessible::Id, int> m_counts;
};

// Generous: the heavy book under the sanitizers on a busy machine.
constexpr int patience = 60000;

void waitForWalks(const TreeWalker &walker, int more)
{
    const int until = walker.walks + more;
    QTRY_VERIFY_WITH_TIMEOUT(walker.walks >= until, patience);
}

} // namespace

class TestReaderAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { installScrollAreaAccessible(); }

    void walkedWhileReading_data()
    {
        QTest::addColumn<TestPdf>("book");
        QTest::newRow("small book") << TestPdf::numbered(3);
        // 40 pages, each under a picture of its own: about 10 MB.
        TestPdf heavy = TestPdf::numbered(40);
        heavy.pictureSide = 290;
        QTest::newRow("heavy book") << heavy;
    }

    void walkedWhileReading()
    {
        QFETCH(TestPdf, book);
        ServedReader reader;
        reader.service.serve(book.bytes());
        TreeWalker walker(std::chrono::milliseconds(5)); // a client walks every 200 ms
        for (int round = 0; round < 5; ++round) {
            PdfReaderScreen *screen = reader.open();
            waitForWalks(walker, 1);
            QTRY_COMPARE_WITH_TIMEOUT(screen->body()->download().state(), BookDownload::State::Ready,
                                      patience);
            PageView *pages = reader.pages();
            QTRY_VERIFY_WITH_TIMEOUT(pages->isSharp(), patience);
            waitForWalks(walker, 2);
            // Wider than the view: the horizontal bar appears, then goes.
            for (int step = 0; step < 3; ++step) {
                pages->zoomIn();
                waitForWalks(walker, 2);
            }
            QVERIFY(pages->horizontalScrollBar()->isVisible());
            pages->fitPage();
            waitForWalks(walker, 2);
            pages->fitWidth();
            QVERIFY(!pages->horizontalScrollBar()->isVisible());
            waitForWalks(walker, 2);
            screen->titleBar()->backButton()->click();
            QTRY_COMPARE_WITH_TIMEOUT(reader.shown.stack->depth(), 0, patience);
            waitForWalks(walker, 2);
        }
        QVERIFY2(walker.stray.isEmpty(), qPrintable(walker.stray.join(u'\n')));
        QVERIFY(walker.scrollAreas > 0);
        QVERIFY(walker.nodes > walker.walks);
    }
};

QTEST_MAIN(TestReaderAccessibility)
#include "test_reader_accessibility.moc"
