/*
 * Hashes every field that equality compares, so equal keys get equal hashes, as QHash requires.
 */
#include "page_image_key.h"

#include <QHashFunctions>

namespace velira {

size_t qHash(const PageImageKey &key, size_t seed) noexcept
{
    return qHashMulti(seed, key.page, key.size.width(), key.size.height(), key.clip.x(), key.clip.y(),
                      key.clip.width(), key.clip.height(), key.variant);
}

} // namespace velira
