/*
 * Paints a disc across the fixed-size widget and a tinted icon in its middle, asking iconPixmap()
 * for the glyph at each paint.
 */
#include "icon_badge.h"

#include "icons.h"

#include <QPainter>

namespace velira {

IconBadge::IconBadge(const QString &iconName, const QColor &iconColour, const QColor &discColour,
                     int diameter, int iconSize, QWidget *parent)
    : QWidget(parent)
    , m_iconName(iconName)
    , m_iconColour(iconColour)
    , m_discColour(discColour)
    , m_diameter(diameter)
    , m_iconSize(iconSize)
{
    setFixedSize(diameter, diameter);
}

void IconBadge::setIcon(const QString &iconName, const QColor &iconColour)
{
    m_iconName = iconName;
    m_iconColour = iconColour;
    update();
}

void IconBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_discColour);
    painter.drawEllipse(rect());
    const QPixmap glyph = iconPixmap(m_iconName, m_iconColour, m_iconSize, devicePixelRatioF());
    // Half of the leftover space goes before the icon: (48 - 24) / 2 = 12. Dividing by 2.0 keeps
    // the half pixel of an odd remainder.
    const QPointF at((width() - m_iconSize) / 2.0, (height() - m_iconSize) / 2.0);
    painter.drawPixmap(at, glyph);
}

} // namespace velira
