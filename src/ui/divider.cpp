/*
 * Paints a strip one pixel high; its colour goes through fromRgba because the plain QRgb
 * constructor ignores alpha.
 */
#include "divider.h"

#include "theme.h"

#include <QPainter>

namespace velira {

Divider::Divider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(contentsRect(), QColor::fromRgba(Theme::faintGold));
}

} // namespace velira
