#include "branding_art.h"

#include "art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace art {

namespace {

QLinearGradient goldGradient(QPointF from, QPointF to)
{
    QLinearGradient gold(from, to);
    gold.setColorAt(0.0, QColor(0xF6, 0xDF, 0x9E));
    gold.setColorAt(0.45, QColor(0xE5, 0xB9, 0x5F));
    gold.setColorAt(1.0, QColor(0xA8, 0x7A, 0x2C));
    return gold;
}

// One page of the open book: a leaf rising from the spine's foot to a tip.
// `side` is -1 for the left page and +1 for the right one.
QPainterPath page(qreal side)
{
    auto x = [side](qreal dx) { return 256 + side * dx; };
    QPainterPath path(QPointF(x(7), 418));
    path.cubicTo(QPointF(x(60), 372), QPointF(x(150), 318), QPointF(x(196), 132));
    path.cubicTo(QPointF(x(150), 150), QPointF(x(62), 186), QPointF(x(7), 262));
    path.closeSubpath();
    return path;
}

// Lines of text on a page, following its curve.
QPainterPath pageLines(qreal side)
{
    auto x = [side](qreal dx) { return 256 + side * dx; };
    QPainterPath lines;
    for (int i = 0; i < 4; ++i) {
        const qreal t = 0.2 + i * 0.17;
        const qreal startY = 290 + t * 95;
        lines.moveTo(QPointF(x(24), startY));
        lines.cubicTo(QPointF(x(58 + 18 * i), startY - 40 - 6 * i),
                      QPointF(x(104 + 8 * i), startY - 92 - 10 * i),
                      QPointF(x(150 - 6 * i), startY - 170 + 18 * i));
    }
    return lines;
}

} // namespace

QImage brandMark()
{
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The drawing is laid out on a 512 grid and enlarged a little so that it
    // fills the round frame it is shown in.
    p.translate(256, 256);
    p.scale(1.12, 1.12);
    p.translate(-256, -261);

    const QLinearGradient gold = goldGradient(QPointF(256, 90), QPointF(256, 430));

    // A faint halo behind the book gives it depth on the black disc.
    QRadialGradient halo(QPointF(256, 250), 230);
    halo.setColorAt(0.0, QColor(229, 185, 95, 46));
    halo.setColorAt(1.0, QColor(229, 185, 95, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(256, 250), 230, 230);

    for (qreal side : {-1.0, 1.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        p.drawPath(page(side));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(20, 14, 4, 150), 7, Qt::SolidLine, Qt::RoundCap));
        p.setClipPath(page(side));
        p.drawPath(pageLines(side));
        p.setClipping(false);
    }

    // The spine: a slim gold stroke under the V.
    p.setPen(QPen(QBrush(gold), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(256, 300), QPointF(256, 436));

    // A sparkle above the pages, the light of reading.
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(sparkle(QPointF(256, 150), 58, 0.16));
    p.drawPath(sparkle(QPointF(330, 86), 20, 0.2));
    return image;
}

QImage assistantAvatar()
{
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QRadialGradient ground(QPointF(220, 200), 380);
    ground.setColorAt(0.0, QColor(0x3A, 0x2C, 0x10));
    ground.setColorAt(0.55, QColor(0x1A, 0x15, 0x0C));
    ground.setColorAt(1.0, QColor(0x08, 0x08, 0x08));
    p.fillRect(image.rect(), ground);

    // A thin ring inside the crop circle.
    p.setPen(QPen(QColor(229, 185, 95, 120), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(256, 256), 214, 214);

    const QLinearGradient gold = goldGradient(QPointF(150, 110), QPointF(360, 420));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPath(sparkle(QPointF(236, 282), 120, 0.17));
    p.drawPath(sparkle(QPointF(350, 162), 52, 0.2));
    p.drawPath(sparkle(QPointF(356, 372), 30, 0.22));
    return image;
}

QImage applicationIcon(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // A sliver of room so the rim's antialiasing is not cut at the edges.
    const qreal room = qMax(0.5, side * 0.02);
    const QRectF disc(room, room, side - 2 * room, side - 2 * room);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(disc);

    // Same inner margin as the brand in the application: 8 % of the disc.
    const qreal margin = disc.width() * 0.08;
    const QRectF inner = disc.adjusted(margin, margin, -margin, -margin);
    const QImage mark = brandMark().scaled(inner.size().toSize(), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
    QPainterPath circle;
    circle.addEllipse(disc);
    p.setClipPath(circle);
    p.drawImage(QPointF(inner.center().x() - mark.width() / 2.0, inner.center().y() - mark.height() / 2.0),
                mark);
    p.setClipping(false);

    const qreal rim = qMax(1.0, side / 64.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xE5, 0xB9, 0x5F), rim));
    p.drawEllipse(disc.adjusted(rim / 2, rim / 2, -rim / 2, -rim / 2));
    return image;
}

} // namespace art
