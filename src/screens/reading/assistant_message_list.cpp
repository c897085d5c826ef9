#include "assistant_message_list.h"

#include "assistant_bubble.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velira {

namespace {

constexpr int sideMargin = 16;
constexpr int endSlack = 4; // pixels from the end that still count as at the end

} // namespace

AssistantMessageList::AssistantMessageList(QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("assistantMessages"));
    setAccessibleName(QStringLiteral("Conversa com o Assistente VELIRA"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);

    m_content = new QWidget;
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(sideMargin, 16, sideMargin, 16);
    auto *column = new QWidget(m_content);
    column->setMaximumWidth(columnWidth);
    m_column = new QVBoxLayout(column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->addStretch(1);
    row->addStretch(0);
    row->addWidget(column, 1);
    row->addStretch(0);
    setWidget(m_content);
    m_content->setAutoFillBackground(false); // the screen's black shows through

    m_animation.setTargetObject(verticalScrollBar());
    m_animation.setPropertyName("value");
    m_animation.setDuration(scrollDuration);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &AssistantMessageList::watchReader);
}

void AssistantMessageList::append(const AssistantMessage &message)
{
    // Bubbles stand in blocks of a few dozen: a new bubble re-lays out its
    // own block and the list of blocks, never every bubble of a long
    // conversation.
    if (m_bubbles.size() % blockSize == 0) {
        auto *block = new QWidget;
        auto *blockColumn = new QVBoxLayout(block);
        blockColumn->setContentsMargins(0, 0, 0, 0);
        blockColumn->setSpacing(m_column->spacing());
        // Before the stretch that keeps a short conversation at the top.
        m_column->insertWidget(m_column->count() - 1, block);
        m_block = blockColumn;
    }
    auto *bubble = new AssistantBubble(message);
    bubble->setMaximumBubbleWidth(bubbleWidth());
    const int index = int(m_bubbles.size());
    connect(bubble, &AssistantBubble::flagRequested, this, [this, index] { emit flagRequested(index); });
    m_bubbles.append(bubble);
    m_block->addWidget(bubble, 0, message.fromUser ? Qt::AlignRight : Qt::AlignLeft);
}

int AssistantMessageList::bubbleWidth() const
{
    const int column = std::min(columnWidth, viewport()->width() - 2 * sideMargin);
    return std::max(160, column * 4 / 5);
}

void AssistantMessageList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int width = bubbleWidth();
    if (width == m_bubbleWidth)
        return; // a wide window: the column, and every bubble, stays as it was
    m_bubbleWidth = width;
    for (AssistantBubble *bubble : std::as_const(m_bubbles))
        bubble->setMaximumBubbleWidth(width);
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
