/*
 * Finds the book's links under the pointer or on the pages being read, and follows them. Events
 * reach it through one filter set on the view, its viewport and the focus frame, which sorts them
 * between mouse(), linkKey() and the Tab that enters the links. The pointer's side works on
 * linksInView(), the keyboard's on linksBeingRead(), and m_reached is an index into the latter, -1
 * when no link is reached. Both build their lists afresh on each call, so positions follow
 * scrolling and zoom.
 */
#include "page_links.h"

#include "page_view.h"
#include "ui/plain_text.h"
#include "screens/reading/book/book_link_source.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/pages/page_labels.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

namespace velira {

namespace {

// The keyboard's place on a link: a frame over it, which a screen reader
// reads as a link naming its target.
class LinkFocus : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override;
};

void LinkFocus::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The frame is drawn 1 pixel inside the widget, so a pen 2 pixels wide isn't cut off at the
    // edge.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

// LinkFocus has no Q_OBJECT, so its meta-object gives the class name of QWidget, and it is the
// object name set in the constructor that matches here. Returning nullptr leaves other objects to
// Qt's own interfaces.
QAccessibleInterface *linkAccessible(const QString &key, QObject *object)
{
    if (key == QLatin1String("velira::LinkFocus") || (object && object->objectName() == u"readerLinkFocus"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Link);
    return nullptr;
}

} // namespace

PageLinks::PageLinks(PageView &view)
    : QObject(&view)
    , m_view(view)
{
    // A static local, so the factory is installed once however many PageLinks are made.
    static const bool installed = [] {
        QAccessible::installFactory(linkAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    // A child of the viewport, so its geometry is in the same coordinates as the rectangles of
    // linksBeingRead().
    m_focus = new LinkFocus(view.viewport());
    m_focus->setObjectName(QStringLiteral("readerLinkFocus"));
    m_focus->setFocusPolicy(Qt::TabFocus);
    // Clicks and hover pass through the frame to the viewport, where mouse() handles them.
    m_focus->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focus->hide();
    m_focus->installEventFilter(this);
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
    // Hover events, not mouse tracking: the pointer's moves stay the same
    // for whoever watches them (the full screen's bars).
    view.viewport()->setAttribute(Qt::WA_Hover);
    // Scrolling moves the links under the frame, so it is placed again; placeFocus() returns at
    // once while no link is reached.
    connect(view.verticalScrollBar(), &QScrollBar::valueChanged, this, &PageLinks::placeFocus);
    connect(view.horizontalScrollBar(), &QScrollBar::valueChanged, this, &PageLinks::placeFocus);
    // An index into the old links means nothing among new ones, so the place is given up. This
    // connects to the model the view has now.
    if (BookModel *model = view.model())
        connect(model->links(), &BookLinkSource::linksChanged, this, &PageLinks::leaveLinks);
}

QList<PageLinks::Placed> PageLinks::linksInView() const
{
    QList<Placed> placed;
    BookModel *model = m_view.model();
    if (!model || m_view.pageCount() == 0)
        return placed;
    const int height = m_view.viewport()->height();
    // Goes down from the page at the top of the view and stops at the first one that begins below
    // the viewport.
    for (int page = m_view.topOfView().first; page >= 0 && page < m_view.pageCount(); ++page) {
        if (m_view.pageRectInView(page).top() > height)
            break;
        for (const BookLink &link : model->links()->linksOn(page)) {
            // The link's area is dressed as a mark so that the view's own mapping for marks,
            // rotation included, gives its place in the viewport. A page of unknown rotation
            // counts as unrotated.
            const PageMark mark { page, { link.area }, MarkStyle::Hit, model->pageRotation(page).value_or(0) };
            placed.append({ link, m_view.markRectInView(mark) });
        }
    }
    return placed;
}

// Takes whole pages, links scrolled out of sight included. The order of this list is the order Tab
// follows.
QList<PageLinks::Placed> PageLinks::linksBeingRead() const
{
    const auto [first, last] = m_view.pagesBeingRead();
    BookModel *model = m_view.model();
    QList<Placed> read;
    for (int page = first; model && page <= last; ++page) {
        for (const BookLink &link : model->links()->linksOn(page)) {
            const PageMark mark { page, { link.area }, MarkStyle::Hit, model->pageRotation(page).value_or(0) };
            read.append({ link, m_view.markRectInView(mark) });
        }
    }
    return read;
}

std::optional<BookLink> PageLinks::linkAt(QPoint at) const
{
    // Where areas overlap, the first link listed wins.
    for (const Placed &placed : linksInView()) {
        if (placed.rect.contains(at))
            return placed.link;
    }
    return std::nullopt;
}

QString PageLinks::targetText(const BookLink &link) const
{
    if (link.isWeb())
        return link.url;
    BookModel *model = m_view.model();
    return goToPageText(model ? model->links()->labels() : QStringList(), link.page);
}

void PageLinks::follow(const BookLink &link)
{
    BookModel *model = m_view.model();
    if (link.isWeb()) {
        Q_EMIT webLinkChosen(link.url);
        return;
    }
    // Web links have returned by now and need no model; a page outside the book is ignored.
    if (!model || link.page < 0 || link.page >= m_view.pageCount())
        return;
    // A jump like any other, kept for going back; then the place on the page.
    model->navigator()->jump(link.page);
    if (link.top)
        m_view.goToSpot(link.page, *link.top);
}

bool PageLinks::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_focus) {
        // Escape on a link gives the keyboard back to the pages, before the
        // reader's own Escape does anything else.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            // Accepting the override makes Qt send Escape on as an ordinary key press, which
            // linkKey() then takes, instead of firing a shortcut.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress)
            return linkKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::FocusOut && !m_view.hasFocus())
            m_focus->hide();
        return false;
    }
    if (watched == &m_view) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Without links to reach, Tab is left alone and moves the focus as usual.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier && !linksBeingRead().isEmpty()) {
            reach(0);
            return true;
        }
        return false;
    }
    return mouse(event);
}

bool PageLinks::mouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::MouseMove:
    case QEvent::ToolTip:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false; // the view may be going: the viewport's last events come from its destructor
    }
    QWidget *viewport = m_view.viewport();
    switch (event->type()) {
    case QEvent::HoverMove:
    case QEvent::MouseMove: {
        const QPoint at = event->type() == QEvent::HoverMove
            ? static_cast<QHoverEvent *>(event)->position().toPoint()
            : static_cast<QMouseEvent *>(event)->position().toPoint();
        if (linkAt(at))
            viewport->setCursor(Qt::PointingHandCursor);
        else
            viewport->unsetCursor();
        // Moves are never consumed, so the view and other watchers still get them.
        return false;
    }
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto link = linkAt(help->pos())) {
            QToolTip::showText(help->globalPos(), plainToolTip(targetText(*link)), viewport);
            return true;
        }
        QToolTip::hideText();
        return false;
    }
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        m_pressed.reset();
        if (press->button() == Qt::LeftButton)
            m_pressed = linkAt(press->position().toPoint());
        // A press on a link stops here and doesn't reach the viewport; one beside the links goes
        // through.
        return m_pressed.has_value();
    }
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        // Any button's release ends the press, so an old one can't pair with a later release.
        const std::optional<BookLink> pressed = std::exchange(m_pressed, std::nullopt);
        if (!pressed || release->button() != Qt::LeftButton)
            return false;
        const auto link = linkAt(release->position().toPoint());
        // The link is followed if the release falls on the one pressed. Lists are rebuilt between
        // the two events, so links are compared by content.
        if (link && link->area == pressed->area && link->page == pressed->page && link->url == pressed->url)
            follow(*link);
        // The viewport never saw the press, so it doesn't get the release either, even when
        // nothing was followed.
        return true;
    }
    default:
        return false;
    }
}

bool PageLinks::linkKey(QKeyEvent *event)
{
    const QList<Placed> links = linksBeingRead();
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Going back may arrive as Backtab or as Tab with Shift. With three links, Tab from index
        // 2 gives 3 and leaves towards the next widget; going back from 0 gives -1 and returns to
        // the pages.
        const int step = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        const int next = m_reached + step;
        if (next < 0) {
            leaveLinks();
        } else if (next >= links.size()) {
            leaveLinks();
            // On to what follows the pages.
            for (QWidget *w = m_view.nextInFocusChain(); w && w != &m_view; w = w->nextInFocusChain()) {
                // Passes over the view's own children, the frame among them, which would keep Tab
                // inside the pages. If the chain comes round to the view, the loop ends there.
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && w != m_focus
                    && !m_view.isAncestorOf(w)) {
                    w->setFocus(Qt::TabFocusReason);
                    break;
                }
            }
        } else {
            reach(next);
        }
        return true;
    }
    case Qt::Key_Escape:
        leaveLinks();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_reached >= 0 && m_reached < links.size()) {
            // Taken before leaveLinks(), which sets m_reached to -1.
            const BookLink link = links.at(m_reached).link;
            leaveLinks();
            follow(link);
        }
        return true;
    default: {
        // Every other key is the pages' own.
        leaveLinks();
        // Sent to the view itself, so it passes through the view's event filters as if typed
        // there. The call is synchronous, so a copy on the stack lasts long enough.
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QCoreApplication::sendEvent(&m_view, &copy);
        return true;
    }
    }
}

void PageLinks::reach(int index)
{
    m_reached = index;
    const QList<Placed> links = linksBeingRead();
    // Also covers links that went away since the caller counted them.
    if (index < 0 || index >= links.size())
        return leaveLinks();
    const QString target = targetText(links.at(index).link);
    // Named before it takes the focus, so a screen reader told of the focus finds the target
    // already there.
    m_focus->setAccessibleName(target);
    m_focus->setToolTip(plainToolTip(target));
    placeFocus();
    m_focus->show();
    m_focus->raise();
    m_focus->setFocus(Qt::TabFocusReason);
}

void PageLinks::leaveLinks()
{
    // Asked before hide(), which takes the focus from the frame. The view gets the keyboard only
    // if the frame had it, so a change of links doesn't pull it from another widget.
    const bool had = m_focus->hasFocus();
    m_reached = -1;
    m_focus->hide();
    if (had)
        m_view.setFocus(Qt::OtherFocusReason);
}

void PageLinks::placeFocus()
{
    if (m_reached < 0)
        return;
    const QList<Placed> links = linksBeingRead();
    if (m_reached >= links.size())
        return leaveLinks();
    // Leaves 3 pixels around the link: an area 100 by 20 gets a frame 106 by 26.
    m_focus->setGeometry(links.at(m_reached).rect.adjusted(-3, -3, 3, 3));
}

} // namespace velira
