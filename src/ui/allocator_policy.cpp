#include "allocator_policy.h"

#include <cstdlib> // defines __GLIBC__ where it applies

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace velira {

void returnLargeBlocksToSystem()
{
#if defined(__GLIBC__)
    // Setting it by hand also turns the self-raising off.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

} // namespace velira
