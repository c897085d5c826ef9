#pragma once

#include "assistant_message.h"

#include <QPropertyAnimation>
#include <QScrollArea>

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
    static constexpr int spacing = 12;         // between bubbles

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

Q_SIGNALS:
    void flagRequested(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void startScroll();
    void watchReader(int value);
    int bubbleWidth() const;
    int columnWidthNow() const;
    void place(AssistantBubble *bubble);
    void fitContent();

    QWidget *m_content = nullptr;
    QWidget *m_column = nullptr;
    QList<AssistantBubble *> m_bubbles;
    int m_bottom = 0; // where the next bubble goes, in the column
    QPropertyAnimation m_animation;
    int m_bubbleWidth = -1;
    bool m_followsEnd = true;
    bool m_scrollQueued = false;
};

} // namespace velira
