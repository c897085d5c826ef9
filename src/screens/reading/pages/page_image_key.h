#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

#include <cstddef>

namespace velira {

// One image of a page: the page drawn `size` large (device pixels), or only
// the part `clip` of that drawing, in the look `variant` (0: as printed).
struct PageImageKey
{
    int page = -1;
    QSize size;
    QRect clip; // null: the whole page
    quint32 variant = 0;

    QRect area() const { return clip.isNull() ? QRect(QPoint(), size) : clip; }
    // What the image takes in memory.
    qint64 bytes() const { return qint64(area().width()) * area().height() * 4; }
    friend bool operator==(const PageImageKey &, const PageImageKey &) = default;
};
size_t qHash(const PageImageKey &key, size_t seed = 0) noexcept;

} // namespace velira
