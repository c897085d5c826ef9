/*
 * Zeroes a buffer through a volatile pointer, which makes each store observable behaviour.
 */
#include "byte_wipe.h"

namespace velira {

void wipe(QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    volatile char *data = bytes.data();
    for (qsizetype i = 0, size = bytes.size(); i < size; ++i)
        data[i] = 0;
}

} // namespace velira
