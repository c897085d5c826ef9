#pragma once

#include "assistant_message.h"

#include <QPropertyAnimation>
#include <QScrollArea>

class QVBoxLayout;

namespace velira {

class AssistantBubble;

// The conversation's bubbles, scrolling vertically, reader's on the right
// and the assistant's on the left, in a column of readable width. Every new
// bubble is brought into view, also after the reader has scrolled up.
class AssistantMessageList : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int columnWidth = 880;
    static constexpr int scrollDuration = 240; // milliseconds, ease-out
    static constexpr int blockSize = 32;       // bubbles laid out together

    explicit AssistantMessageList(QWidget *parent = nullptr);

    void append(const AssistantMessage &message);
    int count() const { return int(m_bubbles.size()); }
    AssistantBubble *bubble(int index) const { return m_bubbles.value(index); }

    // Brings the newest bubble into view once the next layout has been
    // done, when the list is on screen.
    void scrollToEnd();
    // Whether the list stands at its end; false while the reader has
    // scrolled away from it.
    bool followsEnd() const { return m_followsEnd; }
    void setFollowsEnd(bool follows) { m_followsEnd = follows; }
    bool isScrollQueued() const { return m_scrollQueued; }
    QPropertyAnimation &scrollAnimation() { return m_animation; }

signals:
    void flagRequested(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void startScroll();
    void watchReader(int value);
    int bubbleWidth() const;

    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
    QVBoxLayout *m_block = nullptr; // the block that takes new bubbles
    QList<AssistantBubble *> m_bubbles;
    QPropertyAnimation m_animation;
    int m_bubbleWidth = -1;
    bool m_followsEnd = true;
    bool m_scrollQueued = false;
};

} // namespace velira
