#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace art {

// The serif used for titles on the pictures.
QFont serif(qreal pixelSize, int weight = QFont::Normal, bool italic = false);

// A four-pointed sparkle centred on `centre`.
QPainterPath sparkle(QPointF centre, qreal radius, qreal waist = 0.18);

// Draws wrapped, centred text with a soft shadow under it.
void drawText(QPainter &painter, const QRectF &area, const QString &text, const QFont &font,
              const QColor &colour, int flags, qreal shadowAlpha = 0.45);

// Letter-spaced small capitals line (publisher mark, author line).
void drawSpaced(QPainter &painter, QPointF baselineCentre, const QString &text, qreal pixelSize,
                qreal spacing, const QColor &colour, int weight = QFont::DemiBold);

} // namespace art
