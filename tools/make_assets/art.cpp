/*
 * Gives the picture code its shared tools: a serif font, a sparkle outline and two ways to paint
 * text. Both text painters save and restore the painter, so the caller's pen and font survive the
 * call.
 */
#include "art.h"

#include <QFontMetricsF>
#include <QPainter>

namespace art {

QFont serif(qreal pixelSize, int weight, bool italic)
{
    QFont font;
    // Tried in this order, each standing in when the ones before it are not installed.
    font.setFamilies({QStringLiteral("Caladea"), QStringLiteral("Liberation Serif"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    font.setStyleHint(QFont::Serif, QFont::PreferAntialias);
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

QPainterPath sparkle(QPointF c, qreal r, qreal waist)
{
    // The control points lie this close to the centre and pull the sides inwards: radius 50 with
    // waist 0.2 gives 10. A smaller waist makes thinner points.
    const qreal w = r * waist;
    QPainterPath path(QPointF(c.x(), c.y() - r));
    path.quadTo(QPointF(c.x() + w, c.y() - w), QPointF(c.x() + r, c.y()));
    path.quadTo(QPointF(c.x() + w, c.y() + w), QPointF(c.x(), c.y() + r));
    path.quadTo(QPointF(c.x() - w, c.y() + w), QPointF(c.x() - r, c.y()));
    path.quadTo(QPointF(c.x() - w, c.y() - w), QPointF(c.x(), c.y() - r));
    path.closeSubpath();
    return path;
}

void drawText(QPainter &painter, const QRectF &area, const QString &text, const QFont &font,
              const QColor &colour, int flags, qreal shadowAlpha)
{
    painter.save();
    painter.setFont(font);
    if (shadowAlpha > 0) {
        painter.setPen(QColor(0, 0, 0, int(255 * shadowAlpha)));
        // The shadow drops by 4 % of the size, 2.56 pixels at 64. The font must be sized in
        // pixels, as pixelSize() is -1 for one sized in points.
        painter.drawText(area.translated(0, font.pixelSize() * 0.04), flags, text);
    }
    painter.setPen(colour);
    painter.drawText(area, flags, text);
    painter.restore();
}

void drawSpaced(QPainter &painter, QPointF baselineCentre, const QString &text, qreal pixelSize,
                qreal spacing, const QColor &colour, int weight)
{
    painter.save();
    QFont font = serif(pixelSize, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    painter.setFont(font);
    // Spacing is also added after the last letter; without taking it off, the line would sit half
    // a spacing too far left.
    const qreal width = QFontMetricsF(font).horizontalAdvance(text) - spacing;
    painter.setPen(colour);
    painter.drawText(QPointF(baselineCentre.x() - width / 2, baselineCentre.y()), text);
    painter.restore();
}

} // namespace art
