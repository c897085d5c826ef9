/*
 * Paints five book covers, each from its own scene function, on a canvas of fixed size. The scene
 * is picked by the cover's slug; it fills the whole canvas, paints its layers from back to front
 * and ends by setting the title, author and publisher mark on top. Three scenes scatter their
 * details with a random generator of fixed seed, so a cover does not change from one run to the
 * next.
 */
#include "cover_art.h"

#include "art.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace art {

namespace {

// Many positions in the scenes are plain numbers meant for 600 by 900, so changing the size means
// going through them all.
constexpr int W = 600;
constexpr int H = 900;
const QString author = QStringLiteral("Helena Varela Lima");

struct Type
{
    QColor title;
    QColor author;
    QColor mark;
    qreal titleTop;     // y of the title block
    qreal titleSize;
    bool italic;
};

// Called last by each scene, so that the lettering lies over the picture. Only the title's place,
// size, slant and the colours vary; the author and mark lines stay put.
void typeset(QPainter &p, const Cover &cover, const Type &type)
{
    // The box is 492 wide, with 54 free on either side. Line breaks in the text are kept, and a
    // line too wide for the box is wrapped as well.
    const QRectF titleArea(54, type.titleTop, W - 108, 300);
    drawText(p, titleArea, cover.lines, serif(type.titleSize, QFont::Bold, type.italic),
             type.title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
    drawSpaced(p, QPointF(W / 2.0, H - 112), author.toUpper(), 19, 4, type.author);
    // Publisher mark: a small rule, the name, a small rule.
    p.save();
    p.setPen(QPen(type.mark, 1.5));
    // The rules run from x 214 to 248 and from 352 to 386, leaving 104 for the name. They lie 6
    // above its baseline, so they meet the letters part way up.
    p.drawLine(QPointF(W / 2.0 - 86, H - 58), QPointF(W / 2.0 - 52, H - 58));
    p.drawLine(QPointF(W / 2.0 + 52, H - 58), QPointF(W / 2.0 + 86, H - 58));
    p.restore();
    drawSpaced(p, QPointF(W / 2.0, H - 52), QStringLiteral("VELIRA"), 17, 6, type.mark,
               QFont::Bold);
}

// Opaque over the whole canvas, so it has to come before anything else in a scene.
void fillVertical(QPainter &p, QColor top, QColor bottom)
{
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(0, 0, W, H, g);
}

void garden(QPainter &p, const Cover &cover)
{
    fillVertical(p, QColor(0x0E, 0x2A, 0x22), QColor(0x1F, 0x4A, 0x36));
    // A low sun dial: a pale disc with hour marks.
    const QPointF sun(W / 2.0, 560);
    QRadialGradient glow(sun, 260);
    glow.setColorAt(0, QColor(240, 214, 150, 90));
    glow.setColorAt(1, QColor(240, 214, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(sun, 260, 260);
    p.setBrush(QColor(0xEF, 0xD8, 0x9C));
    // Painted over the glow, which reaches out to 260 and so shows as a ring around the disc.
    p.drawEllipse(sun, 120, 120);
    p.setPen(QPen(QColor(0x7A, 0x5A, 0x22), 3, Qt::SolidLine, Qt::RoundCap));
    for (int h = 0; h < 12; ++h) {
        // Twelve marks, 30 degrees apart, from radius 96 to 110, so they stay inside the disc of
        // 120.
        const qreal a = h * std::numbers::pi / 6;
        p.drawLine(sun + QPointF(std::cos(a), std::sin(a)) * 96,
                   sun + QPointF(std::cos(a), std::sin(a)) * 110);
    }
    // The two hands. Y grows downwards, so -70 points up.
    p.drawLine(sun, sun + QPointF(0, -70));
    p.drawLine(sun, sun + QPointF(48, 20));
    // Stems and leaves rising from the foot of the cover.
    QRandomGenerator rng(7);
    for (int i = 0; i < 26; ++i) {
        // All the plants draw on one sequence of numbers: adding, removing or moving a call to rng
        // changes every plant after it.
        const qreal x = 20 + rng.bounded(560.0);
        const qreal height = 140 + rng.bounded(260.0);
        // From -40 up to 40: the tip leans left or right of the foot.
        const qreal lean = rng.bounded(80.0) - 40;
        // Starts 10 below the canvas so that the stem's end is cut off by the edge.
        QPainterPath stem(QPointF(x, H + 10));
        stem.quadTo(QPointF(x + lean / 2, H - height / 2), QPointF(x + lean, H - height));
        const QColor green = QColor::fromHsv(140 + rng.bounded(30), 120 + rng.bounded(80),
                                             70 + rng.bounded(90));
        p.setPen(QPen(green, 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(stem);
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        for (int l = 1; l <= 3; ++l) {
            // Leaves sit at a quarter, half and three quarters of the stem's length, to the right,
            // left and right again.
            const QPointF at = stem.pointAtPercent(l / 4.0);
            const qreal dir = (l % 2) ? 1 : -1;
            QPainterPath leaf(at);
            leaf.quadTo(at + QPointF(dir * 26, -22), at + QPointF(dir * 44, -8));
            leaf.quadTo(at + QPointF(dir * 20, 4), at);
            p.drawPath(leaf);
        }
        // Every fourth stem bears a flower at its tip: 0, 4 and so on to 24, seven in all.
        if (i % 4 == 0) {
            p.setBrush(QColor(0xE5, 0xB9, 0x5F));
            p.drawEllipse(QPointF(x + lean, H - height), 9, 9);
            p.setBrush(QColor(0xF6, 0xE2, 0xB0));
            p.drawEllipse(QPointF(x + lean, H - height), 4, 4);
        }
    }
    // Fades the feet of the plants into near darkness, so that the author and mark lines, at 788
    // and 848, stand out. It must come after the plants and before the lettering.
    QLinearGradient veil(0, H - 200, 0, H);
    veil.setColorAt(0, QColor(8, 22, 16, 0));
    veil.setColorAt(1, QColor(8, 22, 16, 235));
    p.fillRect(0, H - 200, W, 200, veil);
    typeset(p, cover, {QColor(0xF6, 0xE7, 0xC1), QColor(0xE9, 0xDC, 0xBC), QColor(0xE5, 0xB9, 0x5F),
                       96, 64, true});
}

void finances(QPainter &p, const Cover &cover)
{
    p.fillRect(0, 0, W, H, QColor(0xF2, 0xEA, 0xDC));
    // Stacks of coins as simple bars rising like a chart.
    const QColor tones[] = {QColor(0xC8, 0x6B, 0x3C), QColor(0x1F, 0x3A, 0x5F),
                            QColor(0xD9, 0xA4, 0x41), QColor(0x5E, 0x8C, 0x6A)};
    const int stacks[] = {3, 5, 8, 12};
    for (int s = 0; s < 4; ++s) {
        const qreal x = 104 + s * 112;
        for (int c = 0; c < stacks[s]; ++c) {
            // Coins are 26 high but only 24 apart, so they overlap by 2, and the outline in the
            // background colour parts them. The tallest stack, of 12, has its top coin at 690 - 11
            // * 24 = 426.
            const QRectF coin(x - 42, 690 - c * 24, 84, 26);
            p.setPen(QPen(QColor(0xF2, 0xEA, 0xDC), 3));
            p.setBrush(tones[s]);
            p.drawRoundedRect(coin, 13, 13);
        }
    }
    // A rising line over the stacks, ending in a small leaf.
    QPainterPath trend(QPointF(70, 640));
    // The end point is also where the leaf below starts and closes; move them together.
    trend.cubicTo(QPointF(220, 610), QPointF(330, 520), QPointF(520, 380));
    p.setPen(QPen(QColor(0x1F, 0x3A, 0x5F), 5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trend);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x5E, 0x8C, 0x6A));
    QPainterPath leaf(QPointF(520, 380));
    leaf.quadTo(QPointF(560, 330), QPointF(540, 300));
    leaf.quadTo(QPointF(500, 330), QPointF(520, 380));
    p.drawPath(leaf);
    // The band starts at 730, just under the lowest coins, which end at 716. It gives the pale
    // author line a dark ground.
    p.fillRect(0, H - 170, W, 170, QColor(0x1F, 0x3A, 0x5F));
    typeset(p, cover, {QColor(0x1F, 0x3A, 0x5F), QColor(0xF2, 0xEA, 0xDC), QColor(0xE5, 0xB9, 0x5F),
                       84, 66, false});
}

void sea(QPainter &p, const Cover &cover)
{
    fillVertical(p, QColor(0x0B, 0x1E, 0x33), QColor(0x0E, 0x4A, 0x5C));
    QRandomGenerator rng(11);
    // Letters drifting in the air, each a folded envelope.
    for (int i = 0; i < 9; ++i) {
        const QPointF c(60 + rng.bounded(480.0), 330 + rng.bounded(230.0));
        p.save();
        // Moving the origin to the envelope's centre makes the rotation turn it about its own
        // middle, by up to 25 degrees either way.
        p.translate(c);
        p.rotate(rng.bounded(50.0) - 25);
        const qreal w = 50 + rng.bounded(30.0);
        // Centred on the origin and two thirds as high as wide: 60 by 40 for a width of 60.
        const QRectF env(-w / 2, -w / 3, w, w * 2 / 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF4, 0xEC, 0xD8, 230));
        p.drawRect(env);
        p.setPen(QPen(QColor(0x9A, 0x86, 0x5A), 2));
        // Two lines from the upper corners meet just below the centre and form the flap.
        p.drawLine(env.topLeft(), QPointF(0, 4));
        p.drawLine(env.topRight(), QPointF(0, 4));
        p.restore();
    }
    // Waves: layered sine bands.
    for (int band = 0; band < 6; ++band) {
        // Bands start at 600, 646 and on to 830. Each is filled down to the foot, so a later one
        // covers the lower part of those before it.
        const qreal base = 600 + band * 46;
        QPainterPath wave(QPointF(0, H));
        // Steps of 10 divide the width evenly, so the last point falls exactly on the right edge.
        // The phase moves by 1.3 per band, which keeps the crests from lining up.
        for (int x = 0; x <= W; x += 10)
            wave.lineTo(x, base + 14 * std::sin(x / 48.0 + band * 1.3));
        wave.lineTo(W, H);
        wave.closeSubpath();
        p.setPen(QPen(QColor(0xBF, 0xE3, 0xE8, 90), 2));
        // Brightness rises from 90 to 150 over the six bands; the limit of 255 would first matter
        // at band 14.
        p.setBrush(QColor::fromHsv(195, 170, 90 + band * 12 > 255 ? 255 : 90 + band * 12, 230));
        p.drawPath(wave);
    }
    typeset(p, cover, {QColor(0xF4, 0xEC, 0xD8), QColor(0xD8, 0xE9, 0xEA), QColor(0xE5, 0xB9, 0x5F),
                       120, 78, true});
}

void rainCity(QPainter &p, const Cover &cover)
{
    fillVertical(p, QColor(0x10, 0x16, 0x24), QColor(0x2A, 0x36, 0x4C));
    QRandomGenerator rng(23);
    // Skyline with lit windows.
    qreal x = -10;
    // Starts left of the canvas and runs until past its right edge, so that no bare strip is left
    // at either side.
    while (x < W) {
        const qreal w = 50 + rng.bounded(70.0);
        const qreal h = 230 + rng.bounded(300.0);
        // The top lies between 230 and 530, and the foot always reaches the canvas's lower edge.
        const QRectF tower(x, H - 140 - h, w, h + 140);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x0A, 0x0E, 0x17));
        p.drawRect(tower);
        // Windows start above 740 and are 10 high, so none reaches the street at 750.
        for (qreal wy = tower.top() + 16; wy < H - 160; wy += 22) {
            for (qreal wx = tower.left() + 9; wx < tower.right() - 12; wx += 16) {
                // About 28 in 100 windows are lit; the dark ones are simply not drawn.
                if (rng.bounded(100) < 28) {
                    p.setBrush(QColor(0xF2, 0xC8, 0x6B, 150 + rng.bounded(100)));
                    p.drawRect(QRectF(wx, wy, 7, 10));
                }
            }
        }
        x += w + 4;
    }
    // Rain: slanted streaks over everything.
    p.setPen(QPen(QColor(0xC9, 0xD6, 0xE8, 70), 1.6));
    for (int i = 0; i < 420; ++i) {
        // Starts up to 100 outside either side, since the streaks lean left as they fall and must
        // also cover the edges.
        const QPointF a(rng.bounded(W + 200.0) - 100, rng.bounded(double(H)));
        const qreal len = 18 + rng.bounded(26.0);
        p.drawLine(a, a + QPointF(-len * 0.3, len));
    }
    // Reflections on the wet street.
    QLinearGradient street(0, H - 150, 0, H);
    street.setColorAt(0, QColor(0x1A, 0x22, 0x33, 240));
    street.setColorAt(1, QColor(0x06, 0x08, 0x0E, 255));
    // Comes after the towers and the rain and covers both almost fully below 750.
    p.fillRect(0, H - 150, W, 150, street);
    typeset(p, cover, {QColor(0xFF, 0xFF, 0xFF), QColor(0xC9, 0xD6, 0xE8), QColor(0xE5, 0xB9, 0x5F),
                       90, 70, false});
}

void silence(QPainter &p, const Cover &cover)
{
    fillVertical(p, QColor(0x2B, 0x22, 0x18), QColor(0x14, 0x10, 0x0B));
    // Contour lines of an imagined island.
    const QPointF centre(300, 520);
    for (int ring = 1; ring <= 14; ++ring) {
        QPainterPath contour;
        const qreal base = ring * 20.0;
        // Step 120 comes back to the angle of step 0, which closes the curve without closeSubpath.
        for (int step = 0; step <= 120; ++step) {
            const qreal a = step * 2 * std::numbers::pi / 120;
            // The factor stays between 0.74 and 1.26, so the radius is always positive. Whole
            // multiples of the angle (3 and 5) make the ends meet, and the ring number shifts the
            // bulges a little from one contour to the next.
            const qreal r = base * (1 + 0.18 * std::sin(3 * a + ring * 0.4) +
                                    0.08 * std::cos(5 * a - ring * 0.3));
            const QPointF pt = centre + QPointF(std::cos(a) * r * 1.25, std::sin(a) * r);
            step == 0 ? contour.moveTo(pt) : contour.lineTo(pt);
        }
        // Opacity grows outwards from 48 to 152, and rings 5 and 10 are drawn thicker, as on a
        // map.
        p.setPen(QPen(QColor(0xD9, 0xB7, 0x7A, 40 + ring * 8), ring % 5 == 0 ? 2.4 : 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(contour);
    }
    // Compass rose in the corner.
    const QPointF rose(470, 730);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0xB9, 0x5F));
    p.drawPath(sparkle(rose, 46, 0.14));
    p.setBrush(QColor(0xE5, 0xB9, 0x5F, 140));
    p.save();
    p.translate(rose);
    // The smaller star is turned by 45 degrees, so its points fall between those of the larger
    // one.
    p.rotate(45);
    p.drawPath(sparkle(QPointF(0, 0), 28, 0.16));
    p.restore();
    p.setPen(QPen(QColor(0xE5, 0xB9, 0x5F, 160), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(rose, 58, 58);
    typeset(p, cover, {QColor(0xE8, 0xC9, 0x86), QColor(0xD9, 0xC9, 0xA8), QColor(0xE5, 0xB9, 0x5F),
                       100, 68, false});
}

} // namespace

// The order counts: coverArt pairs the first four entries with their scenes by position.
QList<Cover> covers()
{
    return {
        {QStringLiteral("jardim-das-horas-lentas"), QStringLiteral("O Jardim das Horas Lentas"),
         QStringLiteral("O Jardim das\nHoras Lentas")},
        {QStringLiteral("financas-da-vida-simples"), QStringLiteral("Finanças da Vida Simples"),
         QStringLiteral("Finanças da\nVida Simples")},
        {QStringLiteral("mar-de-cartas"), QStringLiteral("Mar de Cartas"),
         QStringLiteral("Mar de Cartas")},
        {QStringLiteral("cidade-sob-a-chuva"), QStringLiteral("A Cidade Sob a Chuva"),
         QStringLiteral("A Cidade\nSob a Chuva")},
        {QStringLiteral("cartografia-do-silencio"), QStringLiteral("Cartografia do Silêncio"),
         QStringLiteral("Cartografia\ndo Silêncio")},
    };
}

QImage coverArt(const Cover &cover)
{
    // The new image's pixels are undefined until the scene has filled the canvas.
    QImage image(W, H, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const auto all = covers();
    // Only the slug decides. The fifth cover has no test of its own, so any unknown slug also gets
    // the last scene, with its own title lines.
    if (cover.slug == all[0].slug)
        garden(p, cover);
    else if (cover.slug == all[1].slug)
        finances(p, cover);
    else if (cover.slug == all[2].slug)
        sea(p, cover);
    else if (cover.slug == all[3].slug)
        rainCity(p, cover);
    else
        silence(p, cover);
    return image;
}

} // namespace art
