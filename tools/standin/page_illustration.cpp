/*
 * Paints one of three pictures into a rectangle: a landscape, a still life or a bar chart.
 * drawIllustration() turns the caller's seed into a Dice and passes it by reference, so the
 * drawing functions consume one running sequence that restarts for the next picture. The first two
 * are painted on an off-screen image and then copied, while the chart goes straight to the
 * caller's painter.
 */
#include "page_illustration.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>

namespace velira::standin {

namespace {

// A small, repeatable sequence of numbers in [0, 1).
struct Dice
{
    unsigned state;
    double next()
    {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. From state 0 the
        // next state is 1013904223.
        state = state * 1664525u + 1013904223u;
        // Drops the low eight bits, the least random ones in this kind of generator. The remaining
        // 24 bits are divided by 2^24, so the result stays below 1: state 1013904223 gives about
        // 0.236.
        return (state >> 8) / double(1u << 24);
    }
};

// A landscape at dusk, with a sky, a sun, hills and a speckled field.
void landscape(QPainter &p, const QRectF &area, Dice &dice)
{
    QLinearGradient sky(area.topLeft(), area.bottomLeft());
    sky.setColorAt(0, QColor(0x1d, 0x3b, 0x6e));
    sky.setColorAt(0.45, QColor(0xe8, 0x8a, 0x4a));
    sky.setColorAt(0.6, QColor(0xf6, 0xd3, 0x8c));
    p.fillRect(area, sky);
    // The sun stands between 30% and 70% of the width, just above the hills.
    const QPointF sun(area.left() + area.width() * (0.3 + 0.4 * dice.next()), area.top() + area.height() * 0.48);
    QRadialGradient glow(sun, area.width() * 0.18);
    glow.setColorAt(0, QColor(255, 250, 225));
    glow.setColorAt(0.25, QColor(255, 230, 160, 220));
    // The glow ends fully transparent, so filling the whole area with it leaves the sky beyond its
    // radius untouched.
    glow.setColorAt(1, QColor(255, 200, 120, 0));
    p.fillRect(area, glow);
    const std::array<QColor, 3> hills { QColor(0x4f, 0x6b, 0x3a), QColor(0x36, 0x52, 0x2b), QColor(0x22, 0x38, 0x1e) };
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hill;
        // Base lines lie at 55%, 67% and 79% of the height. Layers are painted from far to near,
        // so a later hill covers the foot of the one behind.
        const double base = area.top() + area.height() * (0.55 + 0.12 * layer);
        hill.moveTo(area.left(), area.bottom());
        hill.lineTo(area.left(), base);
        // Six curves span a sixth of the width apiece. The control point rises up to 12% of the
        // height above the base and the end point dips up to 3% below it.
        for (int step = 1; step <= 6; ++step)
            hill.quadTo(area.left() + area.width() * (step - 0.5) / 6, base - area.height() * 0.12 * dice.next(),
                        area.left() + area.width() * step / 6, base + area.height() * 0.03 * dice.next());
        hill.lineTo(area.right(), area.bottom());
        hill.closeSubpath();
        p.fillPath(hill, hills[size_t(layer)]);
    }
    p.setPen(Qt::NoPen);
    for (int dot = 0; dot < 90; ++dot) {
        // Dots stay in the lowest 28% of the picture, over the nearest hills.
        const QPointF at(area.left() + area.width() * dice.next(), area.top() + area.height() * (0.72 + 0.28 * dice.next()));
        p.setBrush(QColor::fromHsv(70 + int(50 * dice.next()), 120 + int(100 * dice.next()), 90 + int(120 * dice.next()), 170));
        p.drawEllipse(at, 2 + 4 * dice.next(), 1.5 + 2 * dice.next());
    }
}

// A still life of fruit on a cloth: soft round shapes with highlights.
void stillLife(QPainter &p, const QRectF &area, Dice &dice)
{
    QLinearGradient wall(area.topLeft(), area.bottomLeft());
    wall.setColorAt(0, QColor(0x3a, 0x2c, 0x24));
    wall.setColorAt(1, QColor(0x6b, 0x4e, 0x3a));
    p.fillRect(area, wall);
    p.fillRect(QRectF(area.left(), area.top() + area.height() * 0.62, area.width(), area.height() * 0.38),
               QColor(0xd8, 0xcf, 0xc0));
    const std::array<QColor, 4> fruit { QColor(0xc0, 0x30, 0x28), QColor(0xe8, 0x9a, 0x20), QColor(0x6a, 0x9a, 0x2a),
                                        QColor(0x6b, 0x2a, 0x6e) };
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        const double radius = area.height() * (0.12 + 0.06 * dice.next());
        // Centres run from 18% to 82% of the width in steps of 16%, slightly below the cloth's
        // back edge at 62%, so the fruit seems to rest on it.
        const QPointF centre(area.left() + area.width() * (0.18 + 0.16 * i), area.top() + area.height() * 0.64);
        // Moving the gradient's centre up and to the left places the highlight there, and the
        // opposite rim takes the darkest colour.
        QRadialGradient shape(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.3);
        shape.setColorAt(0, QColor(255, 245, 230));
        // Five fruits share four colours, so the modulo gives the fifth the first colour again.
        shape.setColorAt(0.2, fruit[size_t(i) % fruit.size()].lighter(125));
        shape.setColorAt(1, fruit[size_t(i) % fruit.size()].darker(180));
        p.setBrush(shape);
        p.drawEllipse(centre, radius, radius);
    }
}

// A chart of the kind books print: flat bars, a baseline, labels.
void chart(QPainter &p, const QRectF &area, Dice &dice)
{
    p.fillRect(area, QColor(0xee, 0xf2, 0xf7));
    const std::array<QColor, 5> bars { QColor(0x2f, 0x6d, 0xb5), QColor(0xd9, 0x5b, 0x43), QColor(0x5a, 0xa4, 0x69),
                                       QColor(0xe8, 0xb9, 0x3b), QColor(0x8a, 0x5c, 0xa8) };
    // Five bars share six slots, which leaves room at the sides. The last bar ends at 5.3 slots
    // and the baseline at 5.8.
    const double slot = area.width() / 6;
    for (int i = 0; i < 5; ++i) {
        // A bar reaches 25% to 85% of the height and stands 14 units above the bottom edge. In
        // areas lower than about 93 units a tall bar can pass the top, where the caller's clip
        // cuts it.
        const double height = area.height() * (0.25 + 0.6 * dice.next());
        p.fillRect(QRectF(area.left() + slot * (i + 0.6), area.bottom() - 14 - height, slot * 0.7, height), bars[size_t(i)]);
    }
    p.setPen(QPen(QColor(0x44, 0x44, 0x44), 1.5));
    p.drawLine(QPointF(area.left() + slot * 0.4, area.bottom() - 14), QPointF(area.right() - slot * 0.2, area.bottom() - 14));
}

} // namespace

// Must agree with the branches in drawIllustration(), which reduces `kind` by this number.
int illustrationKinds()
{
    return 3;
}

void drawIllustration(QPainter &painter, const QRectF &area, int kind, unsigned seed)
{
    // The odd multiplier spreads neighbouring seeds far apart, and the added one keeps seed 0 from
    // starting at state 0.
    Dice dice { seed * 2654435761u + 1u };
    // Larger kinds wrap round, so 3, 4 and 5 draw the same sorts of picture as 0, 1 and 2.
    const int which = kind % illustrationKinds();
    if (which == 2) {
        // Saving and restoring gives the caller back its own clip and pen, which chart() changes.
        painter.save();
        painter.setClipRect(area);
        chart(painter, area, dice);
        painter.restore();
        return;
    }
    // Photographs and paintings sit in books as raster images, so they do here.
    QImage picture(area.size().toSize(), QImage::Format_RGB32);
    {
        // A new QImage holds undefined pixels; both scenes begin by filling the whole area, so
        // none show. The inner scope ends this painter before the image is drawn.
        QPainter canvas(&picture);
        canvas.setRenderHint(QPainter::Antialiasing);
        const QRectF all(picture.rect());
        if (which == 0)
            landscape(canvas, all, dice);
        else
            stillLife(canvas, all, dice);
    }
    // Drawing into `area` stretches the image slightly where toSize() rounded: 200 pixels cover a
    // width of 200.4.
    painter.drawImage(area, picture);
}

} // namespace velira::standin
