// Low memory for native test builds: Linux places MAP_32BIT mappings in the
// first 2 GiB.
#include <sys/mman.h>

#include "cardapi/low_buffer.h"

void* AllocateLowMemory(size_t size) {
#if defined(MAP_32BIT)
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_32BIT, -1, 0);
  return block == MAP_FAILED ? nullptr : block;
#else
  (void)size;
  return nullptr;
#endif
}

void FreeLowMemory(void* block, size_t size) { munmap(block, size); }
