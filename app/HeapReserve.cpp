#include "app/HeapReserve.h"

#include <cstdlib>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void reserveHeap(size_t bytes) {
#if defined(__GLIBC__)
  // Freed memory at the top of the heap stays with the process up to twice the reserve.
  mallopt(M_TRIM_THRESHOLD, int(2 * bytes));
  // Blocks well under the size glibc maps on their own come from the heap and, freed together,
  // join into one free stretch at its top, where the next scene is built.
  constexpr size_t kBlock = 64 * 1024;
  constexpr size_t kPage = 4096;
  std::vector<void*> blocks;
  blocks.reserve(bytes / kBlock + 1);
  for (size_t got = 0; got < bytes; got += kBlock) {
    void* p = std::malloc(kBlock);
    if (!p) break;
    // One write a page is what makes the system hand it over; volatile, so it is not left out.
    volatile char* bytesOf = static_cast<char*>(p);
    for (size_t i = 0; i < kBlock; i += kPage) bytesOf[i] = 0;
    blocks.push_back(p);
  }
  for (void* p : blocks) std::free(p);
#else
  (void)bytes;
#endif
}

}  // namespace app
