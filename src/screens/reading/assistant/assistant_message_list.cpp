#include "assistant_message_list.h"

#include "assistant_bubble.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

namespace velira {

namespace {

constexpr int sideMargin = 16; // around the column, also above and below
constexpr int endSlack = 4; // pixels from the end that still count as at the end

} // namespace

AssistantMessageList::AssistantMessageList(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("assistantMessages"));
    setAccessibleName(QStringLiteral("Conversa com o Assistente VELIRA"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);

    // No layouts: bubbles have fixed sizes and stand one under the other,
    // so a new one is placed below the last and nothing above it is
    // measured or moved again. The column of readable width is centred in
    // the viewport-wide content.
    m_content = new QWidget;
    m_column = new QWidget(m_content);
    m_column->setObjectName(QStringLiteral("assistantColumn"));
    setWidget(m_content);
    m_content->setAutoFillBackground(false); // the screen's black shows through

    m_animation.setTargetObject(verticalScrollBar());
    m_animation.setPropertyName("value");
    m_animation.setDuration(scrollDuration);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &AssistantMessageList::watchReader);
    fitContent();
}

void AssistantMessageList::append(const AssistantMessage &message)
{
    auto *bubble = new AssistantBubble(message, m_column);
    bubble->setMaximumBubbleWidth(bubbleWidth());
    // Tab meets the bubbles where the list stands on the screen, in the
    // order they were said, not after every control built before them.
    if (m_bubbles.isEmpty()) {
        // The column, built with the list, holds its place in the chain;
        // setTabOrder takes no widget that refuses the focus, so it lends
        // itself for the call.
        m_column->setFocusPolicy(Qt::ClickFocus);
        QWidget::setTabOrder(m_column, bubble->textLabel());
        m_column->setFocusPolicy(Qt::NoFocus);
    } else {
        const AssistantBubble *last = m_bubbles.last();
        QWidget::setTabOrder(last->flagButton() ? static_cast<QWidget *>(last->flagButton())
                                                : last->textLabel(),
                             bubble->textLabel());
    }
    if (bubble->flagButton())
        QWidget::setTabOrder(bubble->textLabel(), bubble->flagButton());
    const int index = int(m_bubbles.size());
    connect(bubble, &AssistantBubble::flagRequested, this, [this, index] { Q_EMIT flagRequested(index); });
    m_bubbles.append(bubble);
    place(bubble);
    bubble->show();
    fitContent();
}

void AssistantMessageList::place(AssistantBubble *bubble)
{
    if (m_bottom > 0)
        m_bottom += spacing;
    // The reader's bubbles stand at the right edge, the assistant's at the left.
    const int x = bubble->message().fromUser ? m_column->width() - bubble->width() : 0;
    bubble->move(x, m_bottom);
    m_bottom += bubble->height();
}

void AssistantMessageList::fitContent()
{
    const int width = viewport()->width();
    const int column = columnWidthNow();
    m_column->setGeometry((width - column) / 2, sideMargin, column, m_bottom);
    // A short conversation stays at the top.
    m_content->resize(width, std::max(viewport()->height(), m_bottom + 2 * sideMargin));
}

int AssistantMessageList::columnWidthNow() const
{
    return std::max(0, std::min(columnWidth, viewport()->width() - 2 * sideMargin));
}

int AssistantMessageList::bubbleWidth() const
{
    return std::max(160, columnWidthNow() * 4 / 5);
}

void AssistantMessageList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int width = bubbleWidth();
    const bool columnChanged = columnWidthNow() != m_column->width();
    if (width != m_bubbleWidth || columnChanged) {
        // A narrower column re-measures every bubble; a wide window keeps
        // the column, and every bubble, as it was.
        m_bubbleWidth = width;
        m_column->resize(columnWidthNow(), m_column->height());
        m_bottom = 0;
        for (AssistantBubble *bubble : std::as_const(m_bubbles)) {
            bubble->setMaximumBubbleWidth(width);
            place(bubble);
        }
    }
    fitContent();
}

void AssistantMessageList::scrollToEnd()
{
    if (m_scrollQueued)
        return;
    m_scrollQueued = true;
    // Queued behind the layout request of the bubble just added.
    QMetaObject::invokeMethod(this, &AssistantMessageList::startScroll, Qt::QueuedConnection);
}

void AssistantMessageList::startScroll()
{
    m_scrollQueued = false;
    if (!isVisible())
        return;
    // Lay out now whatever is still pending, so the extent is the real one.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar *bar = verticalScrollBar();
    m_animation.stop();
    if (bar->value() == bar->maximum())
        return;
    m_animation.setStartValue(bar->value());
    m_animation.setEndValue(bar->maximum());
    m_animation.start();
}

void AssistantMessageList::watchReader(int value)
{
    // Our own animation moves the bar through its current value; anything
    // else is the reader, who may stop it.
    if (m_animation.state() == QAbstractAnimation::Running) {
        if (value == m_animation.currentValue().toInt())
            return;
        m_animation.stop();
    }
    m_followsEnd = value >= verticalScrollBar()->maximum() - endSlack;
}

} // namespace velira
