#include "brand.h"

#include "service/worker_thread.h"
#include "theme.h"

#include <QCoreApplication>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>

#include <cmath>

namespace velira {

Brand::Brand(qreal size, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setUp();
    decode();
}

void Brand::setUp()
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("VELIRA"));
    setFixedSize(sizeHint());
}

void Brand::setDiameter(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    decode();   // m_picture keeps the old mark until this has finished
    setFixedSize(sizeHint());
    update();
}

int Brand::decodeWidthFor(qreal size)
{
    return int(std::lround(3.0 * size));
}

qreal Brand::innerMarginFor(qreal size)
{
    return 0.08 * size;
}

int Brand::shadowPadFor(qreal size)
{
    return qMax(4, int(std::lround(size * 0.09)));
}

QSize Brand::sizeHint() const
{
    const int side = int(std::ceil(m_size)) + 2 * shadowPadFor(m_size);
    return {side, side};
}

namespace {

// One read-only picture shown at a handful of sizes on every page that
// shows the mark: read the file once per run, scale it once per width.
// Guarded because prepare() may fill it from a worker thread; a caller who
// comes while that is under way waits for it instead of decoding twice.
struct MarkCache
{
    QMutex mutex;
    bool read = false;
    QImage native;
    QHash<int, QImage> scaled;
};

MarkCache &markCache()
{
    static MarkCache cache;
    return cache;
}

QImage decodedMark(int width)
{
    if (width <= 0)
        return {};
    MarkCache &cache = markCache();
    const QMutexLocker lock(&cache.mutex);
    if (!cache.read) {
        cache.native = QImageReader(QString::fromLatin1(Brand::markPath)).read();
        cache.read = true;
    }
    if (cache.native.isNull())
        return {};
    if (const auto found = cache.scaled.constFind(width); found != cache.scaled.cend())
        return *found;
    const QImage &native = cache.native;
    const int height = qMax(1, int(std::lround(qreal(native.height()) * width / native.width())));
    QImage image = native.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    cache.scaled.insert(width, image);
    return image;
}

// The mark at `width` if it is decoded already; never waits for a decode
// under way.
QImage readyMark(int width)
{
    MarkCache &cache = markCache();
    if (!cache.mutex.tryLock())
        return {};
    QImage found = cache.scaled.value(width);
    cache.mutex.unlock();
    return found;
}

} // namespace

Brand::Brand(qreal size, WorkerThread &worker, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
{
    setUp();
    const int width = decodeWidth();
    if (QImage ready = readyMark(width); !ready.isNull()) {
        showPicture(std::move(ready));
        return;
    }
    // Only copied on the worker; looked at on this thread.
    QPointer<Brand> self(this);
    worker.start([self, width] {
        QImage mark = decodedMark(width);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, width, mark = std::move(mark)]() mutable {
                // A new size asked for meanwhile has its own picture.
                if (self && self->decodeWidth() == width && !mark.isNull())
                    self->showPicture(std::move(mark));
            },
            Qt::QueuedConnection);
    });
}

void Brand::prepare(qreal size, WorkerThread &worker)
{
    const int width = decodeWidthFor(size);
    worker.start([width] { (void)decodedMark(width); });
}

void Brand::decode()
{
    QImage decoded = decodedMark(decodeWidth());
    if (!decoded.isNull())
        showPicture(std::move(decoded));
}

void Brand::showPicture(QImage picture)
{
    m_picture = std::move(picture);
    m_pixmap = QPixmap::fromImage(m_picture);
    update();
}

void Brand::paintEvent(QPaintEvent *)
{
    const qreal pad = shadowPadFor(m_size);
    const QRectF disc(pad, pad, m_size, m_size);
    const QPointF centre = disc.center();
    const qreal radius = m_size / 2;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // Soft shadow, slightly below the disc.
    const QPointF shadowCentre = centre + QPointF(0, pad * 0.35);
    const qreal shadowRadius = radius + pad;
    QRadialGradient shadow(shadowCentre, shadowRadius);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 150));
    shadow.setColorAt(radius / shadowRadius * 0.92, QColor(0, 0, 0, 150));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(shadowCentre, shadowRadius, shadowRadius);

    painter.setBrush(QColor(Theme::black));
    painter.drawEllipse(disc);

    if (!m_pixmap.isNull()) {
        painter.save();
        QPainterPath circle;
        circle.addEllipse(disc);
        painter.setClipPath(circle);
        const qreal margin = innerMargin();
        const QRectF inner = disc.adjusted(margin, margin, -margin, -margin);
        QSizeF fitted = QSizeF(m_pixmap.size()).scaled(inner.size(), Qt::KeepAspectRatio);
        const QRectF target(inner.center() - QPointF(fitted.width() / 2, fitted.height() / 2),
                            fitted);
        painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
        painter.restore();
    }

    const qreal border = qMax(1.0, m_size / 90.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(Theme::accentGold), border));
    painter.drawEllipse(disc.adjusted(border / 2, border / 2, -border / 2, -border / 2));
}

} // namespace velira
