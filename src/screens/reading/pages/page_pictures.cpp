#include "page_pictures.h"

#include "page_paper.h"

namespace velira {

QList<QRectF> PagePictures::of(int page, const SmallDrawing &draw)
{
    {
        QMutexLocker lock(&m_mutex);
        const auto found = m_found.constFind(page);
        if (found != m_found.cend())
            return *found;
    }
    // Drawn without the lock: another page's tiles need not wait for it.
    const QList<QRectF> fractions = pictureFractions(draw(page));
    QMutexLocker lock(&m_mutex);
    m_found.insert(page, fractions);
    return fractions;
}

} // namespace velira
