// The reader's papers on a page with known regions (text, a photograph-like
// gradient, a flat colour chart, a thin line drawing), rendered by QtPdf as
// the reader renders it.
#include "illustrated_pdf.h"
#include "screens/reading/book/open_book.h"
#include "screens/reading/pages/page_paper.h"
#include "screens/reading/pages/page_tiles.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QRegion>
#include <QTest>

#include <array>
#include <cmath>

using namespace velira;
using namespace velira::illustrated;

Q_DECLARE_METATYPE(velira::Paper)

namespace {

struct Rendered
{
    QImage image;
    qreal scale;
    QRect area(const QRectF &points, int inset = 0) const
    {
        return QRectF(points.topLeft() * scale, points.size() * scale)
            .toRect()
            .adjusted(inset, inset, -inset, -inset);
    }
};

Rendered render(int width)
{
    static const QByteArray bytes = illustrated::book();
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const QSizeF size = document.pagePointSize(0);
    Rendered rendered;
    rendered.scale = width / size.width();
    rendered.image = document.render(0, QSize(width, qRound(size.height() * rendered.scale)));
    return rendered;
}

// The page drawn `width` pixels wide in the tiles the view asks for, each
// tile drawn and put on `paper` as the view does, then laid side by side:
// the page as drawn and as shown.
std::pair<Rendered, QImage> renderTiled(int width, Paper paper)
{
    OpenBook book;
    book.open(illustrated::book());
    const QSizeF points = book.document()->pagePointSize(0);
    PageLayout layout;
    layout.setPageSizes({ points });
    layout.update(width / (points.width() * 96.0 / 72.0), width);
    const QRectF page = layout.pageRect(0);
    const QList<PageImageKey> tiles = pageImagesOf(layout, 0, page, 1.0, 1);
    Rendered before;
    before.scale = page.width() / points.width();
    before.image = QImage(page.size().toSize(), QImage::Format_ARGB32);
    QImage after(before.image.size(), QImage::Format_ARGB32);
    QPainter drawnPainter(&before.image);
    QPainter shownPainter(&after);
    for (const PageImageKey &key : tiles) {
        if (key.clip.isNull())
            return {}; // not tiled at this width
        QImage drawn;
        {
            const QMutexLocker lock(&book.engine());
            drawn = drawPageImage(*book.document(), key);
        }
        drawnPainter.drawImage(key.clip.topLeft(), drawn);
        shownPainter.drawImage(key.clip.topLeft(),
                               tileOnPaper(drawn, paper, key.clip, key.size, book.picturesOf(key.page)));
    }
    return { before, after };
}

// Colours measured as the reader sees them: over white.
QColor seen(const QImage &image, int x, int y)
{
    const QRgb value = image.pixel(x, y);
    const int blank = 255 - qAlpha(value);
    const QColor premultiplied = QColor::fromRgba(qPremultiply(value));
    return QColor(premultiplied.red() + blank, premultiplied.green() + blank, premultiplied.blue() + blank);
}

double channel(double c)
{
    c /= 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &c)
{
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::array<double, 3> lab(const QColor &c)
{
    const double r = channel(c.red()), g = channel(c.green()), b = channel(c.blue());
    const double xyz[3]
        = { (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047, 0.2126 * r + 0.7152 * g + 0.0722 * b,
            (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883 };
    double f[3];
    for (int i = 0; i < 3; ++i)
        f[i] = xyz[i] > 0.008856 ? std::cbrt(xyz[i]) : 7.787 * xyz[i] + 16.0 / 116.0;
    return { 116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2]) };
}

// CIE76 colour difference; about 2 is just noticeable, an inversion is 60 and more.
double deltaE(const QColor &a, const QColor &b)
{
    const auto x = lab(a), y = lab(b);
    return std::hypot(x[0] - y[0], x[1] - y[1], x[2] - y[2]);
}

double meanDeltaE(const QImage &before, const QImage &after, const QRect &area)
{
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            sum += deltaE(seen(before, x, y), seen(after, x, y));
            ++count;
        }
    }
    return sum / count;
}

// The mean colour, in `after`, of the pixels whose lightness in `before` is in [from, to].
QColor meanWhere(const QImage &before, const QImage &after, const QRect &area, int from, int to)
{
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = qGray(seen(before, x, y).rgb());
            if (lightness < from || lightness > to)
                continue;
            const QColor c = seen(after, x, y);
            r += c.red();
            g += c.green();
            b += c.blue();
            ++count;
        }
    }
    if (count == 0)
        return {};
    return QColor(int(r / count), int(g / count), int(b / count));
}

bool warm(const QColor &c)
{
    // Orange to yellow, with a trace of colour at least.
    const int hue = c.hsvHue();
    return hue >= 15 && hue <= 60 && c.hsvSaturationF() >= 0.05;
}

bool covers(const QList<QRect> &areas, const QRect &block)
{
    QRegion left(block);
    for (const QRect &area : areas)
        left -= area;
    return left.isEmpty();
}

bool touches(const QList<QRect> &areas, const QRect &block)
{
    for (const QRect &area : areas) {
        if (area.intersects(block))
            return true;
    }
    return false;
}

// A white page with one picture on it: hues that change down the picture
// and not across it, so every column of it is alike.
QImage pageWithPicture(const QRect &picture)
{
    QImage page(400, 500, QImage::Format_ARGB32);
    page.fill(Qt::white);
    for (int y = picture.top(); y <= picture.bottom(); ++y) {
        const qreal down = qreal(y - picture.top()) / picture.height();
        const QRgb colour = QColor::fromHsvF(0.6 - 0.5 * down, 0.8, 0.4 + 0.5 * down).rgb();
        for (int x = picture.left(); x <= picture.right(); ++x)
            page.setPixel(x, y, colour);
    }
    return page;
}

} // namespace

class TestPagePaper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The detector on its own, from a thumbnail to a wide screen page.
    void findsThePictures_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("thumbnail") << 150;
        QTest::newRow("narrow window") << 420;
        QTest::newRow("wide window") << 900;
        QTest::newRow("wide window, high dpi") << 1800;
    }

    void findsThePictures()
    {
        QFETCH(int, width);
        const Rendered page = render(width);
        QVERIFY(!page.image.isNull());
        const QList<QRect> areas = pictureAreas(page.image);
        // Edges are blurred by scaling; one pixel in is the block.
        QVERIFY2(covers(areas, page.area(photoBlock, 1)), "the photograph is not found whole");
        QVERIFY2(covers(areas, page.area(chartBlock, 1)), "the chart is not found whole");
        QVERIFY2(!touches(areas, page.area(textBlock)), "text taken for a picture");
        QVERIFY2(!touches(areas, page.area(drawingBlock)), "line art taken for a picture");
        // Nothing much beyond the two blocks either.
        for (const QRect &area : areas) {
            const QRect bounds = page.area(photoBlock).united(page.area(chartBlock)).adjusted(-2, -2, 2, 2);
            QVERIFY(bounds.contains(area));
        }
    }

    void papers_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<double>("groundFrom"); // relative luminance of the ground
        QTest::addColumn<double>("groundTo");
        QTest::addColumn<double>("pictureDeltaE"); // mean, inside each picture block
        QTest::addColumn<bool>("warmPaper");
        // Drawn in tiles, as a page is at a large zoom or on a wide screen.
        QTest::addColumn<bool>("tiled");

        QTest::newRow("Original") << Paper::Original << 0.95 << 1.0 << 0.5 << false << false;
        // A gentle tint, half way to a multiply by the paper tone: about 6 units.
        QTest::newRow("Sépia") << Paper::Sepia << 0.70 << 0.90 << 10.0 << true << false;
        // Dimmed to about 90 % of the light: 5 to 9 units, most on pale areas;
        // an inverted picture is over 60.
        QTest::newRow("Noite") << Paper::Night << 0.0 << 0.03 << 10.0 << true << false;
        QTest::newRow("Sépia, tiled") << Paper::Sepia << 0.70 << 0.90 << 10.0 << true << true;
        QTest::newRow("Noite, tiled") << Paper::Night << 0.0 << 0.03 << 10.0 << true << true;
    }

    void papers()
    {
        QFETCH(Paper, paper);
        QFETCH(double, groundFrom);
        QFETCH(double, groundTo);
        QFETCH(double, pictureDeltaE);
        QFETCH(bool, warmPaper);
        QFETCH(bool, tiled);
        Rendered page;
        QImage after;
        if (tiled) {
            // About as wide as a page fitted to a 2560 px screen.
            std::tie(page, after) = renderTiled(3172, paper);
            QVERIFY2(!page.image.isNull(), "drawn whole, not in tiles");
        } else {
            page = render(900);
            after = onPaper(page.image, paper);
        }
        QCOMPARE(after.size(), page.image.size());

        const QRect text = page.area(textBlock);
        const QColor ground = meanWhere(page.image, after, text, 250, 255);
        const QColor ink = meanWhere(page.image, after, text, 0, 40);
        QVERIFY2(
            luminance(ground) >= groundFrom && luminance(ground) <= groundTo,
            qPrintable(QStringLiteral("ground %1 luminance %2").arg(ground.name()).arg(luminance(ground))));
        QVERIFY2(
            contrast(ground, ink) >= 7.0,
            qPrintable(
                QStringLiteral("%1 on %2: %3:1").arg(ink.name(), ground.name()).arg(contrast(ground, ink))));
        QCOMPARE(warm(ground), warmPaper);
        QCOMPARE(warm(ink), warmPaper);

        for (const QRectF &block : { photoBlock, chartBlock }) {
            const double difference = meanDeltaE(page.image, after, page.area(block, 2));
            QVERIFY2(difference <= pictureDeltaE, qPrintable(QStringLiteral("mean ΔE %1").arg(difference)));
        }

        // Line art follows the paper: mostly ground, strokes that stand out from it.
        const QRect drawing = page.area(drawingBlock);
        QVERIFY(deltaE(meanWhere(page.image, after, drawing, 0, 255), ground) < 6);
        QVERIFY(contrast(meanWhere(page.image, after, drawing, 0, 100), ground) >= 3.0);
    }

    // A picture's box reaches its last column: that column is dimmed or
    // tinted as the rest of the picture, and the white just past it takes
    // the paper's ground.
    void pictureEdges_data()
    {
        QTest::addColumn<Paper>("paper");
        QTest::addColumn<QRect>("picture");
        // Cells are 10 px on this page: an edge inside a cell, and one on a cell's last column.
        QTest::newRow("Noite") << Paper::Night << QRect(100, 120, 118, 90);
        QTest::newRow("Sépia") << Paper::Sepia << QRect(100, 120, 118, 90);
        QTest::newRow("Noite, edge on a cell's edge") << Paper::Night << QRect(100, 120, 120, 90);
    }

    void pictureEdges()
    {
        QFETCH(Paper, paper);
        QFETCH(QRect, picture);
        const QImage page = pageWithPicture(picture);
        QCOMPARE(pictureAreas(page), QList<QRect> { picture });
        const QImage after = onPaper(page, paper);
        const QColor ground = QColor::fromRgb(paperColours(paper).ground);
        const auto at = [&after](int x, int y) { return after.pixelColor(x, y); };
        for (int y = picture.top(); y <= picture.bottom(); ++y) {
            QCOMPARE(at(picture.right(), y), at(picture.right() - 1, y));
            QCOMPARE(at(picture.left(), y), at(picture.left() + 1, y));
            const double change = deltaE(seen(page, picture.right(), y), seen(after, picture.right(), y));
            QVERIFY2(change < 10, qPrintable(QStringLiteral("ΔE %1 on the last column").arg(change)));
            QCOMPARE(at(picture.right() + 1, y), ground);
            QCOMPARE(at(picture.left() - 1, y), ground);
        }
        for (int x = picture.left(); x <= picture.right(); ++x) {
            QCOMPARE(at(x, picture.top() - 1), ground);
            QCOMPARE(at(x, picture.bottom() + 1), ground);
        }
    }

    void originalIsUntouched()
    {
        const Rendered page = render(300);
        QCOMPARE(onPaper(page.image, Paper::Original), page.image);
        QVERIFY(onPaper(QImage(), Paper::Night).isNull());
    }
};

QTEST_MAIN(TestPagePaper)
#include "test_page_paper.moc"
