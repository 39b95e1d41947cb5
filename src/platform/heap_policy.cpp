#include "platform/heap_policy.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void HeapPolicy::apply()
{
#if defined(__GLIBC__) && defined(M_MMAP_THRESHOLD)
    // Setting the size also stops the allocator from moving it (and the trim threshold) on its own.
    (void)mallopt(M_MMAP_THRESHOLD, int(ownMappingFrom));
#endif
}
