#pragma once

#include <QAbstractButton>

namespace velira {

// A button that draws itself and lights up under the mouse: it repaints as
// the mouse comes and goes, so paintEvent can look at underMouse(). It
// takes focus by Tab and by click; Enter and Return press it through the
// toolkit's keyboard activation, as they press every button.
class HoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit HoverButton(QWidget *parent = nullptr);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

} // namespace velira
