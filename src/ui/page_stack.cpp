/*
 * Stacks full-area pages over a replaceable base and shows the topmost one. push() wraps a page in
 * a container, with a title bar when there is a title, and records where the focus was. Back
 * controls, Escape, the back shortcut and a page's own destruction all end in closeEntry(), which
 * drops the entry, shows what is now on top, returns the focus and emits pageClosed().
 * waitClosed() turns that signal, or the end of the stack, into something a coroutine can await.
 */
#include "page_stack.h"

#include "announcer.h"
#include "icons.h"
#include "make_label.h"
#include "screen_reader_roles.h"
#include "service/next_emission.h"
#include "theme.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <utility>

namespace velira {

namespace {

// Name of the dynamic property that leaveBackKeyTo() sets on a page and showTop() reads.
constexpr char ownBackKey[] = "veliraOwnBackKey";

// Wakes one waitClosed() call; lives outside the coroutine frame so that
// the wake-up never runs inside the object it would destroy.
// Fires once: the page's closing and the stack's end may both come, and a
// second wake-up would resume a coroutine that has already moved on.
class ClosedNotice : public QObject
{
    Q_OBJECT
public:
    void fire()
    {
        // The flag is set before the signal goes out, so a call to fire() made from within a slot
        // already finds it set.
        if (!std::exchange(m_fired, true))
            Q_EMIT closed();
    }
Q_SIGNALS:
    void closed();

private:
    bool m_fired = false;
};

// Where the reader now is, said after what the focus says, unless the
// focus says just that.
void announcePlace(QWidget *context, const QString &title)
{
    QWidget *focus = QApplication::focusWidget();
    QAccessibleInterface *face = focus ? QAccessible::queryAccessibleInterface(focus) : nullptr;
    // When the focused widget already bears the title as its accessible name, announcing it as
    // well would make the reader say it twice.
    if (face && face->text(QAccessible::Name) == title)
        return;
    announce(context, title);
}

} // namespace

TitleBar::TitleBar(const QString &title, QWidget *parent)
    : QFrame(parent)
    , m_titleText(title)
{
    useScreenReaderRoles();
    setProperty("titleBar", true);
    setFixedHeight(60);

    auto *back = new QToolButton(this);
    back->setObjectName(QStringLiteral("titleBarBack"));
    back->setProperty("variant", QStringLiteral("icon"));
    back->setIcon(icon(u"arrow_back", QColor(Theme::accentGold)));
    back->setIconSize(QSize(24, 24));
    back->setToolTip(QStringLiteral("Voltar (%1)").arg(PageStack::backShortcutText()));
    back->setAccessibleName(QStringLiteral("Voltar"));
    back->setCursor(Qt::PointingHandCursor);
    connect(back, &QToolButton::clicked, this, &TitleBar::backRequested);
    m_back = back;

    m_title = makeLabel(title, TextRole::BarTitle, {}, this);
    m_title->setObjectName(QStringLiteral("titleBarTitle"));
    // Ignored width lets the bar shrink below the length of the title, so a long title does not
    // force a wider window.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_titleWidget = m_title;

    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(8, 4, 12, 4);
    m_row->setSpacing(8);
    m_row->addWidget(back);
    m_row->addWidget(m_title, 1);
}

void TitleBar::setTitleWidget(QWidget *widget)
{
    if (!widget || widget == m_titleWidget)
        return;
    // The position is taken before the old widget leaves the row, so the new one goes back between
    // the back button and any trailing widgets.
    const int at = m_row->indexOf(m_titleWidget);
    m_row->removeWidget(m_titleWidget);
    m_titleWidget->deleteLater();
    // titleLabel() returns nullptr from here on instead of a label about to be deleted; title()
    // still gives the original text, which is stored apart.
    if (m_titleWidget == m_title)
        m_title = nullptr;
    m_titleWidget = widget;
    widget->setParent(this);
    m_row->insertWidget(at, widget, 1);
}

void TitleBar::addTrailingWidget(QWidget *widget)
{
    widget->setParent(this);
    m_row->addWidget(widget);
}

PageStack::PageStack(QWidget *parent)
    : QWidget(parent)
{
    useScreenReaderRoles();
    m_layout = new QStackedLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_baseHolder = new QWidget(this);
    auto *baseLayout = new QVBoxLayout(m_baseHolder);
    baseLayout->setContentsMargins(0, 0, 0, 0);
    baseLayout->setSpacing(0);
    m_layout->addWidget(m_baseHolder);

    // Only while a page is pushed: the base keeps Alt+Left to itself.
    m_backShortcut = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    m_backShortcut->setObjectName(QStringLiteral("backShortcut"));
    m_backShortcut->setContext(Qt::WindowShortcut);
    m_backShortcut->setEnabled(false);
    connect(m_backShortcut, &QShortcut::activated, this, [this] { pop(); });
}

QString PageStack::backShortcutText()
{
    return QStringLiteral("Alt+Seta para a esquerda");
}

void PageStack::keyPressEvent(QKeyEvent *event)
{
    // Reaches here only when nothing inside the page wanted the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && !m_entries.isEmpty()) {
        pop();
        return;
    }
    QWidget::keyPressEvent(event);
}

PageStack::~PageStack()
{
    // The pages die with this widget's children; their destroyed() must not
    // reach a half-destroyed stack.
    for (const Entry &entry : std::as_const(m_entries))
        disconnect(entry.page, nullptr, this, nullptr);
    m_entries.clear();
}

void PageStack::setBase(QWidget *base)
{
    // Without this check, setting the same base again would schedule the widget in use for
    // deletion.
    if (base == m_base)
        return;
    auto *layout = m_baseHolder->layout();
    if (m_base) {
        m_base->hide();
        layout->removeWidget(m_base);
        m_base->deleteLater();
    }
    m_base = base;
    if (base) {
        base->setParent(m_baseHolder);
        layout->addWidget(base);
        base->show();
    }
}

TitleBar *PageStack::push(QWidget *page, const QString &title)
{
    Q_ASSERT(page && !contains(page));
    auto *container = new QWidget(this);
    container->setProperty("surface", QStringLiteral("page"));
    container->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    TitleBar *bar = nullptr;
    if (!title.isEmpty()) {
        bar = new TitleBar(title, container);
        column->addWidget(bar);
        // Removes this bar's own page rather than calling pop(), so the right page closes whatever
        // the order of the stack.
        connect(bar, &TitleBar::backRequested, this, [this, page] { remove(page); });
    }
    page->setParent(container);
    column->addWidget(page, 1);
    page->show();

    // Covers a page deleted by someone else: its entry and container must go too. By now only the
    // QObject part of the page is left, so the pointer is compared and not used as a widget.
    connect(page, &QObject::destroyed, this, [this](QObject *gone) {
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].page == gone) {
                closeEntry(i);
                return;
            }
        }
    });

    // The focus is recorded before the container is shown and the page takes the focus; later it
    // would no longer tell where the user came from.
    m_entries.append({container, page, bar, QApplication::focusWidget()});
    m_layout->addWidget(container);
    showTop();
    page->setFocus();
    announcePlace(this, PageStack::title(page));
    return bar;
}

bool PageStack::pop()
{
    if (m_entries.isEmpty())
        return false;
    closeEntry(m_entries.size() - 1);
    return true;
}

bool PageStack::remove(QWidget *page)
{
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].page == page) {
            closeEntry(i);
            return true;
        }
    }
    return false;
}

bool PageStack::contains(const QWidget *page) const
{
    return page && std::any_of(m_entries.cbegin(), m_entries.cend(),
                               [page](const Entry &e) { return e.page == page; });
}

QWidget *PageStack::top() const
{
    // With no page pushed this is the base, which may be nullptr when none was set or it has been
    // deleted.
    return m_entries.isEmpty() ? m_base.data() : m_entries.last().page;
}

QString PageStack::title(const QWidget *page) const
{
    if (const TitleBar *bar = titleBar(page))
        return bar->title();
    return page ? page->accessibleName() : QString();
}

TitleBar *PageStack::titleBar(const QWidget *page) const
{
    for (const Entry &entry : m_entries) {
        if (entry.page == page)
            return entry.bar;
    }
    return nullptr;
}

void PageStack::closeEntry(qsizetype index)
{
    // The entry leaves the list first, so showTop(), top() and slots of the signals below see the
    // stack without it. It is a copy, since the list's own element is gone.
    const Entry entry = m_entries.takeAt(index);
    // Otherwise deleting the page along with its container would call back into the destroyed()
    // handler.
    disconnect(entry.page, nullptr, this, nullptr);
    entry.container->hide();
    m_layout->removeWidget(entry.container);
    showTop();
    // The remembered widget may be gone, or hidden when a page below the top is closed. Then the
    // focus stays where it is if it lies inside the top page, and otherwise moves to that page.
    if (entry.returnFocus && entry.returnFocus->isVisible())
        entry.returnFocus->setFocus(Qt::OtherFocusReason);
    else if (QWidget *now = top(); now && !now->isAncestorOf(QApplication::focusWidget()))
        now->setFocus(Qt::OtherFocusReason);
    if (isVisible())
        announcePlace(this, title(top()));
    // Emitted before the deletion is scheduled, so on an ordinary close slots still get a live
    // page. When the page is closing because it was destroyed, the pointer serves only for
    // comparison.
    Q_EMIT pageClosed(entry.page);
    entry.container->deleteLater();
}

void PageStack::showTop()
{
    m_layout->setCurrentWidget(m_entries.isEmpty() ? m_baseHolder : m_entries.last().container);
    // The mark is read here and nowhere else, so leaveBackKeyTo() should come before push(); on a
    // page already on top it takes effect at the next push or close.
    m_backShortcut->setEnabled(!m_entries.isEmpty() && !m_entries.last().page->property(ownBackKey).toBool());
    Q_EMIT topChanged();
}

QCoro::Task<> PageStack::waitClosed(QWidget *page)
{
    if (!contains(page))
        co_return;
    // Has no parent on purpose: it must outlive the stack, whose destruction is one of the events
    // it reports.
    auto *notice = new ClosedNotice;
    connect(this, &PageStack::pageClosed, notice, [notice, page](QWidget *closed) {
        if (closed == page)
            notice->fire();
    });
    // The stack's destructor does not emit pageClosed(), so without this connection a waiter would
    // hang when the stack goes.
    connect(this, &QObject::destroyed, notice, &ClosedNotice::fire);
    co_await nextEmission(notice, &ClosedNotice::closed);
    // The stack may no longer exist after the await, so nothing from here on may touch its
    // members.
    notice->deleteLater();
}

bool PageStack::close(QWidget *page)
{
    PageStack *stack = of(page);
    return stack && stack->remove(page);
}

namespace {

class BackButtonCloser : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress
            && static_cast<QMouseEvent *>(event)->button() == Qt::BackButton) {
            // The filter is installed on the page itself, so the watched object is that page.
            // Closing hides it and deletes it later, so it is still alive when this event returns.
            PageStack::close(static_cast<QWidget *>(watched));
            return true;
        }
        return false;
    }
};

} // namespace

void PageStack::leaveBackKeyTo(QWidget *page)
{
    page->setProperty(ownBackKey, true);
}

void PageStack::closeOnBackButton(QWidget *page)
{
    // The page is the filter's parent, so the filter is deleted with it.
    page->installEventFilter(new BackButtonCloser(page));
}

PageStack *PageStack::of(const QWidget *context)
{
    // The nearest enclosing stack wins. The search starts at the parent, so a stack nested in
    // another finds the outer one first, and itself only when no ancestor is a stack.
    for (auto *w = context ? context->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *stack = qobject_cast<PageStack *>(w))
            return stack;
    }
    if (!context)
        return nullptr;
    if (auto *stack = qobject_cast<PageStack *>(const_cast<QWidget *>(context)))
        return stack;
    return context->window()->findChild<PageStack *>();
}

} // namespace velira

#include "page_stack.moc"
