// A screen reader's view of the reader: an accessibility client walks the
// whole tree on a short timer, the way Orca or NVDA do, while books
// download, open, zoom and close; child indexes that existed a moment ago
// are asked for again after the tree changed.
#include "reader_window.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/reader/paper_button.h"
#include "screens/reading/view/thumbnail_panel.h"
#include "ui/scroll_area_accessible.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QHash>
#include <QMenu>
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

// The first object under `node`, depth first, named `name` with `role`.
QAccessibleInterface *findNamed(QAccessibleInterface *node, const QString &name, QAccessible::Role role,
                                int depth = 0)
{
    if (!node || !node->isValid() || depth > 40)
        return nullptr;
    if (node->role() == role && node->text(QAccessible::Name) == name)
        return node;
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface *found = findNamed(node->child(i), name, role, depth + 1))
            return found;
    }
    return nullptr;
}

bool doAction(QAccessibleInterface *node, const QString &action)
{
    QAccessibleActionInterface *actions = node ? node->actionInterface() : nullptr;
    if (!actions || !actions->actionNames().contains(action))
        return false;
    actions->doAction(action);
    return true;
}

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

    // The paper's choices, as a screen reader or voice control reaches
    // them: the button's press shows choices found in the tree, and
    // pressing one changes the paper.
    void paperThroughTheAccessibilityInterface()
    {
        ServedReader reader(TestPdf::numbered(3).bytes());
        QVERIFY(reader.ready());
        auto *button = reader.screen->findChild<PaperButton *>(QStringLiteral("readerPaperButton"));
        QAccessibleInterface *app = QAccessible::queryAccessibleInterface(qApp);
        QAccessibleInterface *paper = QAccessible::queryAccessibleInterface(button);
        QVERIFY(paper);
        QVERIFY(doAction(paper, QAccessibleActionInterface::pressAction()));
        QAccessibleInterface *night = nullptr;
        QTRY_VERIFY((night = findNamed(app, QStringLiteral("Noite"), QAccessible::RadioButton)));
        QVERIFY(!night->state().checked);
        QVERIFY(doAction(night, QAccessibleActionInterface::pressAction()));
        QTRY_COMPARE(button->paper(), Paper::Night);
        QCOMPARE(reader.pages()->model()->paper(), Paper::Night);
        QVERIFY(night->state().checked);
        QVERIFY(!button->choices()->isVisible());
    }

    // A thumbnail selected through its accessible action goes to its page,
    // as Enter does.
    void thumbnailSelectedThroughTheAccessibilityInterface()
    {
        ServedReader reader(TestPdf::numbered(30).bytes());
        QVERIFY(reader.ready());
        reader.screen->findChild<QAbstractButton *>(QStringLiteral("readerThumbnailsToggle"))->click();
        auto *panel = reader.screen->findChild<ThumbnailPanel *>(QStringLiteral("readerThumbnails"));
        QVERIFY(panel->isVisible());
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(panel);
        QAccessibleInterface *third = findNamed(list, QStringLiteral("Página 3"), QAccessible::ListItem);
        QVERIFY(third);
        const QStringList actions = third->actionInterface()->actionNames();
        const QString select = actions.contains(QAccessibleActionInterface::toggleAction())
            ? QAccessibleActionInterface::toggleAction()
            : QAccessibleActionInterface::pressAction();
        QVERIFY2(doAction(third, select), qPrintable(actions.join(u',')));
        QTRY_COMPARE(reader.pages()->currentPage(), 2);
        // The keys still only move along the list.
        panel->setFocus();
        QTest::keyClick(panel, Qt::Key_Down);
        QCOMPARE(panel->currentIndex().row(), 3);
        QCOMPARE(reader.pages()->currentPage(), 2);
    }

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
