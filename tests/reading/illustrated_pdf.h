#pragma once

// A book whose pages hold known regions, drawn at test time with QPdfWriter:
// black text on white, a photograph-like block (a raster image, as
// photographs are in books), a flat colour chart and a thin line drawing.
#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QPdfWriter>
#include <QRadialGradient>

namespace velira::illustrated {

// The regions of the page, in points of an A4 page.
inline const QRectF textBlock(50, 50, 495, 200);
inline const QRectF photoBlock(50, 280, 240, 200);
inline const QRectF chartBlock(305, 280, 240, 200);
inline const QRectF drawingBlock(50, 510, 495, 190);

inline void drawPage(QPainter &p)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(11);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString line = QStringLiteral("O leitor vira a pagina e a noite continua escura, sem brilho.");
    for (qreal y = textBlock.top() + 14; y < textBlock.bottom(); y += 16)
        p.drawText(QPointF(textBlock.left(), y), line);

    // A photograph-like block, embedded as a raster image as photographs are:
    // hues across, shade down, a bright highlight.
    QImage photo(480, 400, QImage::Format_RGB32);
    {
        QPainter q(&photo);
        const QRectF all(photo.rect());
        QLinearGradient hues(all.topLeft(), all.topRight());
        hues.setColorAt(0, QColor(0x2a, 0x6f, 0xb8));
        hues.setColorAt(0.4, QColor(0x3f, 0xa3, 0x5a));
        hues.setColorAt(0.7, QColor(0xe0, 0xa4, 0x30));
        hues.setColorAt(1, QColor(0xb8, 0x3a, 0x2c));
        q.fillRect(all, hues);
        QLinearGradient shade(all.topLeft(), all.bottomLeft());
        shade.setColorAt(0, QColor(0, 0, 0, 0));
        shade.setColorAt(1, QColor(0, 0, 0, 150));
        q.fillRect(all, shade);
        QRadialGradient glow(all.center() - QPointF(80, 80), 100);
        glow.setColorAt(0, QColor(255, 255, 245));
        glow.setColorAt(1, QColor(255, 255, 245, 0));
        q.fillRect(all, glow);
    }
    p.drawImage(photoBlock, photo);

    // A flat colour chart: bars on a pale ground.
    p.fillRect(chartBlock, QColor(0xdd, 0xe8, 0xf5));
    const QColor bars[] = { QColor(0xd9, 0x48, 0x3b), QColor(0x3b, 0x7d, 0xd9), QColor(0x4c, 0xaf, 0x50),
                            QColor(0xf2, 0xc1, 0x2e) };
    for (int i = 0; i < 4; ++i) {
        const qreal height = 60 + 35 * i;
        p.fillRect(QRectF(chartBlock.left() + 20 + i * 55, chartBlock.bottom() - 10 - height, 40, height),
                   bars[i]);
    }

    // Line art: a house, a sun and a fence in thin black strokes.
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    const QPointF base = drawingBlock.topLeft() + QPointF(40, 150);
    p.drawRect(QRectF(base - QPointF(0, 90), QSizeF(120, 90)));
    p.drawLine(base - QPointF(0, 90), base + QPointF(60, -150));
    p.drawLine(base + QPointF(60, -150), base + QPointF(120, -90));
    p.drawEllipse(QPointF(drawingBlock.right() - 80, drawingBlock.top() + 60), 35, 35);
    for (int i = 0; i < 12; ++i)
        p.drawLine(QPointF(drawingBlock.left() + 200 + i * 15, drawingBlock.bottom() - 20),
                   QPointF(drawingBlock.left() + 200 + i * 15, drawingBlock.bottom() - 70));
}

// `pages` A4 pages, each the drawn page.
inline QByteArray book(int pages = 1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter p(&writer);
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        p.save();
        drawPage(p);
        p.restore();
    }
    p.end();
    return bytes;
}

} // namespace velira::illustrated
