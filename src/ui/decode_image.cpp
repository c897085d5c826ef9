/*
 * Decodes picture bytes held in memory in one pass: header check, scaling set on the reader, then
 * reading and conversion to a 32-bit format.
 */
#include "decode_image.h"

#include "image_loader.h"

#include <QBuffer>
#include <QImageReader>

namespace velira {

QImage decodeImage(const QByteArray &bytes, int decodeWidth, const ImageLoaderOptions &limits)
{
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The header alone tells the size: a picture too large to hold is
    // refused before a single pixel is allocated.
    const QSize stored = reader.size();
    // The product is taken in 64 bits, as two large sides can overflow an int.
    if (!stored.isValid() || stored.width() > limits.maximumSide || stored.height() > limits.maximumSide
        || qint64(stored.width()) * stored.height() > limits.maximumPixels)
        return {};

    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize shown = turned ? stored.transposed() : stored;
    if (decodeWidth > 0 && shown.width() > decodeWidth) {
        const int height = qMax(1, qRound(qreal(shown.height()) * decodeWidth / shown.width()));
        const QSize target(decodeWidth, height);
        // The reader scales before it turns: a stored 4000 x 3000 turned by 90 degrees shows as
        // 3000 x 4000, so width 600 gives 600 x 800, passed as 800 x 600.
        reader.setScaledSize(turned ? target.transposed() : target);
    }
    QImage image = reader.read();
    if (image.isNull())
        return {};
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                         : QImage::Format_RGB32);
}

} // namespace velira
