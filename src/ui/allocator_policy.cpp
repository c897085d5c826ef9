#include "allocator_policy.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velira {

void returnLargeBlocksToSystem()
{
#if defined(__GLIBC__)
    // Setting it by hand also turns the self-raising off. Page images and
    // tiles are larger; smaller buffers stay on the heap, which spares the
    // window a fresh mapping (and its page faults) for each.
    mallopt(M_MMAP_THRESHOLD, 2 * 1024 * 1024);
#endif
}

} // namespace velira
