#pragma once

#include <QObject>
#include <QPointF>

namespace velira {

class PageReading;
class PageView;
class TouchNavigation;

// What the keys, the wheel, the fingers and the touchpad's gestures do to
// a PageView: the caret's keys (pageCaretKey) while a screen reader reads
// the page's text, the keys of pageKeyMove, Ctrl+wheel and pinches zoom around
// the pointer, a finger drags and glides. It only moves and zooms the view.
class PageInput : public QObject
{
    Q_OBJECT
public:
    // Watches `view` and its viewport; a child of `view`.
    explicit PageInput(PageView *view);

    // Ends a glide at once.
    void stop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool key(QKeyEvent *event);
    bool wheel(QWheelEvent *event);
    void panBy(QPointF delta);
    // Keeps the caret's character in view.
    void revealCaret(const PageReading &reading);

    PageView *m_view;
    TouchNavigation *m_touch;
};

} // namespace velira
