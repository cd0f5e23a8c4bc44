/*
 * Takes size bytes from the platform's low-memory allocator and keeps them only when the block's
 * last byte lies at or below UINT32_MAX. A block above that is freed at once. Kept bytes are
 * zero-filled and freed on destruction.
 */
#include "cardapi/low_buffer.h"

#include <cstring>

#include "common/check.h"

LowBuffer::LowBuffer(size_t size) {
  void* block = AllocateLowMemory(size);
  if (block != nullptr && reinterpret_cast<uintptr_t>(block) + size - 1 <= UINT32_MAX) {
    data_ = static_cast<uint8_t*>(block);
    size_ = size;
    std::memset(data_, 0, size_);
  } else if (block != nullptr) {
    FreeLowMemory(block, size);
  }
}

LowBuffer::~LowBuffer() {
  if (data_ != nullptr) FreeLowMemory(data_, size_);
}

uint32_t LowBuffer::Address32() const {
  const uintptr_t address = reinterpret_cast<uintptr_t>(data_);
  KESTRUM_CHECK(address <= UINT32_MAX);  // the constructor accepts nothing else
  return static_cast<uint32_t>(address);
}
