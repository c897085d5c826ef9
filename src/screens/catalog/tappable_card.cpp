/*
 * Paints a rounded card in layers: the tone's fill, then a wash for the pressed or hovered state,
 * then the outline.
 */
#include "tappable_card.h"

#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velira {

namespace {

constexpr qreal cornerRadius = 18;
constexpr QRgb hoverWash = 0x14E5B95F;
constexpr QRgb pressedWash = 0x33E5B95F;

} // namespace

TappableCard::TappableCard(CardTone tone, QWidget *parent)
    : HoverButton(parent)
    , m_tone(tone)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The mouse attribute covers the child's own children too, but the focus policy is set on `child`
// alone.
void TappableCard::passPresses(QWidget *child)
{
    child->setAttribute(Qt::WA_TransparentForMouseEvents);
    child->setFocusPolicy(Qt::NoFocus);
}

void TappableCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the 1-wide outline covers whole pixels: on a card 100 wide its left edge
    // fills 0 to 1 and its right edge 99 to 100.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(area, cornerRadius, cornerRadius);
    painter.fillPath(shape, QColor::fromRgba(m_tone == CardTone::Panel ? Theme::darkPanel
                                                                        : Theme::surface));
    // Tested before hover because a card pressed with the mouse is also under it.
    if (isDown())
        painter.fillPath(shape, QColor::fromRgba(pressedWash));
    else if (underMouse())
        painter.fillPath(shape, QColor::fromRgba(hoverWash));
    const bool focused = hasFocus();
    painter.setPen(QPen(QColor::fromRgba(focused ? Theme::accentGold : Theme::faintGold),
                        focused ? 2.0 : 1.0));
    painter.drawPath(shape);
}

} // namespace velira
