/*
 * Builds a Windows icon container in memory: a 6-byte header, one 16-byte directory entry per
 * picture, then the PNG data in the same order. All pictures are encoded before the directory is
 * written, because an entry has to state the size and the position of its data. The put helpers
 * store numbers low byte first whatever the byte order of the machine.
 */
#include "ico_file.h"

#include <QBuffer>
#include <QtEndian>

namespace art {

namespace {

void putU8(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
}

void putU16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void putU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray icoFile(const QList<QImage> &pictures)
{
    constexpr int headerSize = 6;
    constexpr int entrySize = 16;
    if (pictures.isEmpty() || pictures.size() > 0xFFFF)
        return {};

    QList<QByteArray> encoded;
    for (const QImage &picture : pictures) {
        // One unfit picture rejects the whole list, so no partial icon comes back.
        if (picture.isNull() || picture.width() != picture.height() || picture.width() > 256)
            return {};
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
            return {};
        encoded.append(png);
    }

    QByteArray out;
    putU16(out, 0);   // reserved
    putU16(out, 1);   // 1 = icon, 2 = cursor
    putU16(out, quint16(pictures.size()));
    // Positions count from the start of the file. Nine pictures put the first data at 6 + 16 * 9 =
    // 150, and each entry moves the next position on by its own PNG size.
    quint32 offset = headerSize + entrySize * quint32(pictures.size());
    for (qsizetype i = 0; i < pictures.size(); ++i) {
        const int side = pictures[i].width();
        putU8(out, side == 256 ? 0 : side);   // 0 stands for 256
        putU8(out, side == 256 ? 0 : side);
        putU8(out, 0);    // no palette
        putU8(out, 0);    // reserved
        putU16(out, 1);   // colour planes
        putU16(out, 32);  // bits per pixel
        putU32(out, quint32(encoded[i].size()));
        putU32(out, offset);
        offset += quint32(encoded[i].size());
    }
    for (const QByteArray &png : encoded)
        out.append(png);
    return out;
}

} // namespace art
