#pragma once

#include <QObject>
#include <QPointF>

namespace velira {

class PageView;
class TouchNavigation;

// What the keys, the wheel, the fingers and the touchpad's gestures do to
// a PageView: the keys of pageKeyMove, Ctrl+wheel and pinches zoom around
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

    PageView *m_view;
    TouchNavigation *m_touch;
};

} // namespace velira
