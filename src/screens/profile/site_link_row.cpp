/*
 * Draws a clickable row by hand: icon, label and trailing icon over an optional highlight.
 * sizeHint() and paintEvent() use the same paddings and gaps of 14, so a change to one must be
 * made in the other.
 */
#include "site_link_row.h"

#include "ui/icons.h"
#include "ui/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace velira {

namespace {

constexpr int rowHeight = 54;
constexpr int sidePadding = 18;
constexpr int glyphSize = 22;
constexpr int trailingSize = 20;
// The first byte is the alpha, 0x1F of 0xFF or about 12%, so the card shows through.
constexpr QRgb hoverWash = 0x1FE5B95F;

} // namespace

SiteLinkRow::SiteLinkRow(const QString &iconName, const QString &label,
                         const QString &trailingIcon, QWidget *parent)
    : HoverButton(parent)
    , m_icon(iconName)
    , m_trailing(trailingIcon)
{
    setText(label);
    setAccessibleName(label);
    // Fixed height keeps the row at the hint's 54 pixels, while the width follows the card.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SiteLinkRow::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    // For a label 100 pixels wide: 36 + 22 + 14 + 100 + 14 + 20 = 206.
    return {2 * sidePadding + glyphSize + 14 + textWidth + 14 + trailingSize, rowHeight};
}

void SiteLinkRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keyboard focus gets the same highlight as the mouse, since no other focus mark is drawn
    // here.
    if (underMouse() || isDown() || hasFocus()) {
        QPainterPath wash;
        wash.addRoundedRect(QRectF(rect()).adjusted(4, 2, -4, -2), 12, 12);
        painter.fillPath(wash, QColor::fromRgba(hoverWash));
    }
    const qreal ratio = devicePixelRatioF();
    const int middle = height() / 2;
    painter.drawPixmap(sidePadding, middle - glyphSize / 2,
                       iconPixmap(m_icon, QColor::fromRgba(Theme::accentGold), glyphSize, ratio));
    painter.drawPixmap(width() - sidePadding - trailingSize, middle - trailingSize / 2,
                       iconPixmap(m_trailing, QColor::fromRgba(Theme::mutedText), trailingSize, ratio));

    const int textLeft = sidePadding + glyphSize + 14;
    // In a row 300 wide the text starts at 54 and gets 194 pixels; at the hinted width it gets
    // exactly the width of the label.
    const QRect textArea(textLeft, 0, width() - textLeft - sidePadding - trailingSize - 14, height());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setFont(font());
    // A label too long for its area ends in an ellipsis instead of running under the trailing
    // icon.
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
}

} // namespace velira
