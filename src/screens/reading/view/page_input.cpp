/*
 * Turns keys, the wheel, touches and touchpad pinches on the page view into scrolling, zooming and
 * page changes. It works as an event filter: returning true ends the event here, returning false
 * leaves it to the scroll area. Touches pass through m_touch, whose signals come back as panBy()
 * and as zooming. Keys and the wheel stop m_touch first, so that a glide still running does not
 * work against them.
 */
#include "page_input.h"

#include "page_keys.h"
#include "page_view.h"
#include "screens/reading/book/book_model.h"
#include "screens/reading/book/page_navigator.h"
#include "screens/reading/book/page_reading.h"
#include "touch_navigation.h"

#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace velira {

PageInput::PageInput(PageView *view)
    : QObject(view)
    , m_view(view)
    , m_touch(new TouchNavigation(this))
{
    connect(m_touch, &TouchNavigation::panned, this, &PageInput::panBy);
    connect(m_touch, &TouchNavigation::pinched, this,
            [this](qreal factor, QPointF centre) { m_view->zoomAround(m_view->zoom() * factor, centre); });
    // Both are needed: keys go to the view, which has the focus, while wheel, touch and gesture
    // events arrive at its viewport.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
}

void PageInput::stop()
{
    m_touch->stop();
}

bool PageInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view) {
        if (event->type() == QEvent::KeyPress)
            return key(static_cast<QKeyEvent *>(event));
        return false;
    }
    // Only the view and its viewport are filtered, so this is the viewport.
    switch (event->type()) {
    case QEvent::Wheel:
        return wheel(static_cast<QWheelEvent *>(event));
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_touch->handle(*static_cast<QTouchEvent *>(event));
        // An accepted TouchBegin is what makes Qt send the updates and the end of the same touch.
        event->accept();
        return true;
    case QEvent::NativeGesture: {
        const auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            // The value is the change since the last event, not a total: 0.1 makes the zoom 1.1
            // times what it was, -0.1 makes it 0.9 times.
            m_view->zoomAround(m_view->zoom() * (1.0 + gesture->value()), gesture->position());
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

bool PageInput::key(QKeyEvent *event)
{
    m_touch->stop();
    // With the page's text read by a screen reader, these move its caret.
    if (const std::optional<PageCaretStep> step = pageCaretKey(event->key(), event->modifiers())) {
        // With no book or no reading, or when stepCaret() returns false, the key falls through to
        // scroll or turn pages below.
        PageReading *reading = m_view->model() ? m_view->model()->reading() : nullptr;
        if (reading && reading->stepCaret(*step)) {
            revealCaret(*reading);
            event->accept();
            return true;
        }
    }
    QScrollBar *vertical = m_view->verticalScrollBar();
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    const PageLayout &layout = m_view->layout();
    const int current = m_view->currentPage();
    const int lineStep = PageView::lineStep;
    // A screenful is the viewport less one line, so a line of the old view stays visible: 860 for
    // a height of 900 and a line step of 40. In a very low viewport it is still at least one line
    // step.
    const PageKeyMove move = pageKeyMove(event->key(), event->modifiers(),
                                         std::max(lineStep, m_view->viewport()->height() - lineStep), lineStep,
                                         horizontal->maximum() > 0, layout.previousRow(current),
                                         layout.nextRow(current), layout.pageCount());
    switch (move.kind) {
    case PageKeyMove::Down:
        vertical->setValue(vertical->value() + move.by);
        break;
    case PageKeyMove::Across:
        horizontal->setValue(horizontal->value() + move.by);
        break;
    case PageKeyMove::ToPage:
        // Home and End are jumps, kept for going back; the arrows turn pages.
        if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) && m_view->model())
            m_view->model()->navigator()->jump(move.page);
        else
            m_view->goToPage(move.page);
        break;
    case PageKeyMove::None:
        return false; // the scroll area's own keys
    }
    event->accept();
    return true;
}

void PageInput::revealCaret(const PageReading &reading)
{
    const QList<QRectF> &boxes = reading.text().boxes;
    const int caret = reading.caret();
    // There is nothing to show for a caret past the last box or on an empty one, and a caret on
    // another page must not pull the view there.
    if (reading.page() != m_view->currentPage() || caret >= boxes.size() || boxes.at(caret).isEmpty())
        return;
    PageMark mark;
    mark.page = reading.page();
    mark.rects = { boxes.at(caret) };
    // The model is not null here, since key() got the reading from it. An unknown rotation counts
    // as 0.
    mark.rotation = m_view->model()->pageRotation(mark.page).value_or(0);
    m_view->reveal(mark);
}

bool PageInput::wheel(QWheelEvent *event)
{
    m_touch->stop();
    if (!(event->modifiers() & Qt::ControlModifier))
        return false; // the scroll area scrolls
    // A notch of a mouse wheel is one zoom step; a touchpad's pinch comes as
    // many small deltas and zooms smoothly.
    const int delta = event->angleDelta().y();
    // A delta of 120 multiplies the zoom by zoomStep once and -120 divides by it. Four deltas of
    // 30 together give the same as one of 120.
    if (delta != 0)
        m_view->zoomAround(m_view->zoom() * std::pow(PageView::zoomStep, delta / 120.0), event->position());
    // Accepted even when the delta is 0, so that nothing scrolls while Ctrl is held.
    event->accept();
    return true;
}

void PageInput::panBy(QPointF delta)
{
    QScrollBar *horizontal = m_view->horizontalScrollBar();
    QScrollBar *vertical = m_view->verticalScrollBar();
    const int x = horizontal->value();
    const int y = vertical->value();
    // Subtracted so that the page follows the finger: a move of 10 to the right lowers the value
    // by 10. The scroll bar keeps the value within its range, so at an edge it stays unchanged,
    // which the test below relies on.
    horizontal->setValue(int(std::round(x - delta.x())));
    vertical->setValue(int(std::round(y - delta.y())));
    // A glide that meets the end of the book stops there.
    if (m_touch->isGliding() && horizontal->value() == x && vertical->value() == y)
        m_touch->stop();
}

} // namespace velira
