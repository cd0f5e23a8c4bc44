// Low memory on Windows. A 32-bit process gets nothing else; a 64-bit one
// may be handed memory anywhere, so the free regions below 4 GiB are walked
// and the first that fits is taken at its own address. Addresses are summed
// in 64 bits so that the 32-bit build's top region does not wrap.
#include <windows.h>

#include "cardapi/low_buffer.h"

void* AllocateLowMemory(size_t size) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  const uint64_t granularity = info.dwAllocationGranularity;
  const uint64_t limit = uint64_t{1} << 32;
  const uint64_t top = reinterpret_cast<uintptr_t>(info.lpMaximumApplicationAddress);
  uint64_t address = reinterpret_cast<uintptr_t>(info.lpMinimumApplicationAddress);
  while (address < limit && address <= top) {
    MEMORY_BASIC_INFORMATION region;
    if (VirtualQuery(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &region, sizeof(region)) == 0) {
      return nullptr;
    }
    const uint64_t base = reinterpret_cast<uintptr_t>(region.BaseAddress);
    const uint64_t end = base + region.RegionSize;
    if (region.State == MEM_FREE) {
      const uint64_t start = (base + granularity - 1) / granularity * granularity;
      if (start + size <= end && start + size <= limit) {
        void* block = VirtualAlloc(reinterpret_cast<void*>(static_cast<uintptr_t>(start)), size,
                                   MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        if (block != nullptr) return block;
        // Taken meanwhile by another thread: look at the next region.
      }
    }
    if (end <= address) return nullptr;
    address = end;
  }
  return nullptr;
}

void FreeLowMemory(void* block, size_t) { VirtualFree(block, 0, MEM_RELEASE); }
