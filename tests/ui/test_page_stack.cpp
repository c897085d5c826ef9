/*
 * Checks a stack of pages laid over a base widget: what is visible, who deletes what, and when a
 * coroutine waiting for a page to close resumes. Each test gets a fresh, exposed stack with a
 * label as its base, and the stack is deleted afterwards. Pages and bases are handed over to the
 * stack, and deletions that may come later are awaited by running the event loop.
 */
#include "ui/page_stack.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <qcoro/qcorotask.h>

using namespace velira;

class TestPageStack : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void pushShowsPageAboveBase();
    void backControlClosesAndDeletesPage();
    void pageWithoutTitleHasNoBar();
    void waitClosedEndsWhenPopped();
    void waitClosedEndsWhenStackGoes();
    void swappingBaseKeepsPagesAbove();
    void ofFindsStackFromInsidePage();

private:
    // Made in init and deleted in cleanup. A test that deletes it early must set it to null, which
    // makes the later delete do nothing.
    PageStack *m_stack = nullptr;
    // Turns null by itself when the stack deletes the base, as it does after a swap.
    QPointer<QLabel> m_base;
};

void TestPageStack::init()
{
    m_stack = new PageStack;
    m_stack->resize(400, 600);
    m_base = new QLabel(QStringLiteral("base"));
    m_stack->setBase(m_base);
    m_stack->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_stack));
}

void TestPageStack::cleanup()
{
    delete m_stack;
}

void TestPageStack::pushShowsPageAboveBase()
{
    auto *page = new QLabel(QStringLiteral("leitor"));
    TitleBar *bar = m_stack->push(page, QStringLiteral("Assistente VELIRA"));

    QVERIFY(bar);
    QCOMPARE(bar->titleLabel()->text(), QStringLiteral("Assistente VELIRA"));
    QCOMPARE(m_stack->titleBar(page), bar);
    QCOMPARE(m_stack->depth(), 1);
    QCOMPARE(m_stack->top(), page);
    QVERIFY(page->isVisible());
    // The page covers the base, which is hidden rather than merely painted over.
    QVERIFY(!m_base->isVisible());
}

void TestPageStack::backControlClosesAndDeletesPage()
{
    QPointer<QLabel> page = new QLabel(QStringLiteral("login"));
    TitleBar *bar = m_stack->push(page, QStringLiteral("Entrar"));
    QSignalSpy closed(m_stack, &PageStack::pageClosed);

    QTest::mouseClick(bar->backButton(), Qt::LeftButton);

    QCOMPARE(closed.size(), 1);
    // The page has to outlive the click: had it been deleted at once, page.data() would be null
    // and differ from the pointer in the signal.
    QCOMPARE(closed.first().first().value<QWidget *>(), page.data());
    QCOMPARE(m_stack->depth(), 0);
    QVERIFY(!m_stack->contains(page));
    QVERIFY(m_base->isVisible());
    // Deletion is allowed to come later, from the event loop.
    QVERIFY(QTest::qWaitFor([&page] { return page.isNull(); }));
    QVERIFY(!m_stack->pop()); // only the base is left
}

void TestPageStack::pageWithoutTitleHasNoBar()
{
    auto *page = new QLabel(QStringLiteral("login"));
    QVERIFY(!m_stack->push(page));
    QVERIFY(!m_stack->titleBar(page));
    QVERIFY(m_stack->findChildren<TitleBar *>().isEmpty());
    // With no title bar above it, the page starts at the very top.
    QCOMPARE(page->geometry().top(), 0);
    QVERIFY(m_stack->remove(page));
    // The page has already left the stack, so a second removal reports false.
    QVERIFY(!m_stack->remove(page));
}

void TestPageStack::waitClosedEndsWhenPopped()
{
    auto *lower = new QLabel(QStringLiteral("leitor"));
    auto *upper = new QLabel(QStringLiteral("capa"));
    m_stack->push(lower, QStringLiteral("Livro"));
    m_stack->push(upper, QStringLiteral("Capa"));

    // The wait is for the covered page, not the top one.
    QCoro::Task<> waiting = m_stack->waitClosed(lower);
    QVERIFY(!waiting.isReady());

    QVERIFY(m_stack->pop()); // the other page closing does not count
    // Lets pending events run, so that a task resumed by mistake would have its chance to finish
    // before the check.
    QTest::qWait(0);
    QVERIFY(!waiting.isReady());

    QVERIFY(m_stack->pop());
    QVERIFY(QTest::qWaitFor([&waiting] { return waiting.isReady(); }));

    // A page that is not in the stack has nothing to wait for.
    auto *stray = new QLabel;
    QCoro::Task<> immediate = m_stack->waitClosed(stray);
    // Ready at once, without a turn of the event loop.
    QVERIFY(immediate.isReady());
    // It was never pushed, so the test still owns it.
    delete stray;
}

void TestPageStack::waitClosedEndsWhenStackGoes()
{
    auto *page = new QLabel(QStringLiteral("leitor"));
    m_stack->push(page, QStringLiteral("Livro"));
    QCoro::Task<> waiting = m_stack->waitClosed(page);

    delete m_stack;
    // Keeps cleanup from deleting the stack a second time.
    m_stack = nullptr;

    // The page was never popped; the end of the stack alone must end the wait.
    QVERIFY(QTest::qWaitFor([&waiting] { return waiting.isReady(); }));
}

void TestPageStack::swappingBaseKeepsPagesAbove()
{
    auto *page = new QLabel(QStringLiteral("assistente"));
    m_stack->push(page, QStringLiteral("Assistente VELIRA"));
    QPointer<QLabel> oldBase = m_base;

    auto *shell = new QLabel(QStringLiteral("shell"));
    m_stack->setBase(shell);

    QCOMPARE(m_stack->base(), shell);
    QCOMPARE(m_stack->top(), page);
    QVERIFY(page->isVisible());
    // The new base goes in underneath and stays hidden until the page above it is popped.
    QVERIFY(!shell->isVisible());
    QVERIFY(QTest::qWaitFor([&oldBase] { return oldBase.isNull(); }));

    QVERIFY(m_stack->pop());
    QVERIFY(shell->isVisible());
}

void TestPageStack::ofFindsStackFromInsidePage()
{
    auto *page = new QWidget;
    auto *inner = new QLabel(page);
    m_stack->push(page, QStringLiteral("Livro"));
    QCOMPARE(PageStack::of(inner), m_stack);
    // The lookup works from the base as well as from inside a page.
    QCOMPARE(PageStack::of(m_base), m_stack);
}

QTEST_MAIN(TestPageStack)
#include "test_page_stack.moc"
