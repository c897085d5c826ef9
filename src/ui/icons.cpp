/*
 * Turns bundled SVG files into tinted pixmaps. renderTinted() does all the drawing and keeps its
 * results in the application-wide QPixmapCache. iconPixmap() calls it directly, while icon() and
 * toggleIcon() put a TintedIconEngine into a QIcon, and the engine calls it when Qt asks for a
 * size, mode and state. QPixmapCache belongs to the main thread, so the drawing does too.
 */
#include "icons.h"

#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QSvgRenderer>

#include <cmath>

namespace velira {

namespace {

QString iconPath(QStringView name)
{
    return QStringLiteral(":/icons/%1.svg").arg(name);
}

QPixmap renderTinted(const QString &name, const QColor &colour, QSize logical, qreal dpr,
                     Qt::Alignment alignment = Qt::AlignCenter)
{
    if (logical.isEmpty() || dpr <= 0)
        return {};
    // Rendered in device pixels to stay sharp: 24 logical pixels at a ratio of 1.5 become 36. A
    // tiny request still gets one pixel.
    const QSize device(qMax(1, qRound(logical.width() * dpr)),
                       qMax(1, qRound(logical.height() * dpr)));
    // The key has to name everything that changes the result. The ratio is needed beside the
    // device size, because 24 at 2.0 and 48 at 1.0 are both 48 pixels but must be drawn at
    // different logical sizes.
    const QString key = QStringLiteral("velira-icon:%1:%2:%3x%4@%5:%6")
                            .arg(name)
                            .arg(colour.rgba(), 8, 16, QLatin1Char('0'))
                            .arg(device.width())
                            .arg(device.height())
                            .arg(dpr)
                            .arg(int(alignment));
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    QSvgRenderer renderer(iconPath(name));
    // A missing or broken file gives a null pixmap, and nothing is cached for it.
    if (!renderer.isValid())
        return {};
    QImage image(device, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // This painter has to end before the image is moved into a pixmap, hence the inner block.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Square icons keep their proportions inside a non-square request.
        const int side = qMin(device.width(), device.height());
        const QRect target = QStyle::alignedRect(Qt::LeftToRight, alignment, QSize(side, side),
                                                 QRect(QPoint(0, 0), device));
        renderer.render(&painter, target);
        // SourceIn keeps only the alpha of what was drawn, so the file's own colours vanish and
        // the tint takes the shape of the glyph with its soft edges.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
    }
    QPixmap pixmap = QPixmap::fromImage(std::move(image));
    // Without the ratio, the 36 pixels of the example above would be drawn 36 logical pixels wide
    // instead of 24.
    pixmap.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

class TintedIconEngine final : public QIconEngine
{
public:
    // Without a valid onColour the On state uses the ordinary colour, which is how icon() gets by
    // with one.
    TintedIconEngine(QString name, QColor colour, Qt::Alignment alignment, QColor onColour = {})
        : m_name(std::move(name))
        , m_colour(colour)
        , m_onColour(onColour.isValid() ? onColour : colour)
        , m_alignment(alignment)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, renderTinted(m_name, colourFor(mode, state), rect.size(), dpr, m_alignment));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // This call carries no scale, so the size is taken as device pixels; scaledPixmap() is the
        // variant that passes one on.
        return renderTinted(m_name, colourFor(mode, state), size, 1.0, m_alignment);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return renderTinted(m_name, colourFor(mode, state), size, scale, m_alignment);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override
    {
        return new TintedIconEngine(m_name, m_colour, m_alignment, m_onColour);
    }
    QString key() const override { return QStringLiteral("velira-tinted"); }
    QString iconName() override { return m_name; }
    bool isNull() override { return !hasIcon(m_name); }

private:
    QColor colourFor(QIcon::Mode mode, QIcon::State state) const
    {
        const QColor &colour = state == QIcon::On ? m_onColour : m_colour;
        if (mode != QIcon::Disabled)
            return colour;
        QColor faded = colour;
        // Multiplies the alpha the tint already has, so a colour at 0.5 fades to 0.19 and does not
        // become more opaque.
        faded.setAlphaF(colour.alphaF() * 0.38f);
        return faded;
    }

    QString m_name;
    QColor m_colour;
    QColor m_onColour;
    Qt::Alignment m_alignment;
};

} // namespace

QIcon icon(QStringView name, const QColor &colour, Qt::Alignment alignment)
{
    // An unknown name gives a null QIcon, which a caller can test, and no engine is made.
    if (!hasIcon(name))
        return {};
    return QIcon(new TintedIconEngine(name.toString(), colour, alignment));
}

QIcon toggleIcon(QStringView name, const QColor &off, const QColor &on)
{
    if (!hasIcon(name))
        return {};
    return QIcon(new TintedIconEngine(name.toString(), off, Qt::AlignCenter, on));
}

QPixmap iconPixmap(QStringView name, const QColor &colour, int logicalSize, qreal devicePixelRatio)
{
    return renderTinted(name.toString(), colour, QSize(logicalSize, logicalSize), devicePixelRatio);
}

bool hasIcon(QStringView name)
{
    return !name.isEmpty() && QFile::exists(iconPath(name));
}

QStringList iconNames()
{
    QStringList names;
    const auto files = QDir(QStringLiteral(":/icons")).entryList({QStringLiteral("*.svg")},
                                                                 QDir::Files, QDir::Name);
    // The filter lets through only names ending in ".svg", so cutting four characters turns
    // "star.svg" into "star".
    for (const QString &file : files)
        names << file.chopped(4);
    return names;
}

} // namespace velira
