#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QRectF>

#include <functional>

namespace velira {

// Where the pictures of each page of a book lie, as fractions of the page,
// found once per page on a small drawing of the whole page: the tiles of a
// page drawn large are recoloured from them. Safe to ask from any thread.
class PagePictures
{
public:
    // Draws `page` whole, smallPageWidth wide, on the asking thread.
    using SmallDrawing = std::function<QImage(int page)>;

    QList<QRectF> of(int page, const SmallDrawing &draw);

private:
    QMutex m_mutex;
    QHash<int, QList<QRectF>> m_found;
};

} // namespace velira
