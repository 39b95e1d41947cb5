#pragma once

#include <cstddef>

// How the process's allocator holds on to memory the program has freed. The client stays open all day and
// reads replies of tens of megabytes on its workers (a year of history, a statement): the C library's
// allocator raises the size from which a block gets a mapping of its own to the largest block freed so far
// (up to 32 MiB), so after the first large reply every later body and row list of a few megabytes is cut
// from the heap among small long-lived blocks. Freed, they leave room that small blocks then spread over and
// that cannot be given back, and the process grows by tens of megabytes within an hour although it holds
// no more than before.
namespace HeapPolicy {

// From this size on a block has a mapping of its own, given back to the system when it is freed.
inline constexpr std::size_t ownMappingFrom = std::size_t(1) << 20;

// Fixes that size for the process (the allocator no longer raises it); called first thing by main().
// Nothing on a C library without these settings or under a sanitizer's allocator.
void apply();

} // namespace HeapPolicy
