/*
 * Makes PNG files in memory as test input. Two functions paint a real image and let Qt encode it;
 * the third assembles the chunks by hand, so it can announce any size without allocating the
 * pixels.
 */
#include "test_pictures.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <QtEndian>

#include <array>

namespace velira {

namespace {

QByteArray encode(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

quint32 crc32(const QByteArray &data)
{
    // The table is built on the first call and reused afterwards.
    static const auto table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data)
        crc = table[(crc ^ quint8(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// The length counts the payload alone, while the checksum covers type and payload. An empty
// payload therefore gives 12 bytes.
QByteArray chunk(const QByteArray &type, const QByteArray &payload)
{
    QByteArray out;
    char length[4];
    qToBigEndian<quint32>(quint32(payload.size()), length);
    out.append(length, 4);
    out += type + payload;
    char crc[4];
    qToBigEndian<quint32>(crc32(type + payload), crc);
    out.append(crc, 4);
    return out;
}

} // namespace

QByteArray solidPng(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return encode(image);
}

QByteArray noisyPng(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // The fixed seed makes the noise identical in every run.
    QRandomGenerator random(7);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = 0xFF000000u | (random.generate() & 0xFFFFFFu);
    }
    return encode(image);
}

QByteArray pngHeaderOnly(QSize size)
{
    // Width and height take four bytes each, then depth and colour type; the last three stay zero
    // for compression, filter and interlace.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(size.width()), header.data());
    qToBigEndian<quint32>(quint32(size.height()), header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += chunk("IHDR", header);
    png += chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    png += chunk("IEND", {});
    return png;
}

} // namespace velira
