/*
 * Schedules a repaint on each enter and leave event before handing it on to QAbstractButton, which
 * leaves the drawing to subclasses.
 */
#include "hover_button.h"

namespace velira {

HoverButton::HoverButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
}

void HoverButton::enterEvent(QEnterEvent *event)
{
    update();
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent *event)
{
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace velira
