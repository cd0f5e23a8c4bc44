#pragma once
// Memory whose address fits in 32 bits.
//
// The driver's serial-memory read takes the destination buffer's address in a
// 32-bit word. The shipped library is 32-bit, where every address fits; a
// 64-bit build (tests) must still not cut a pointer, so the buffer is taken
// from the low 4 GiB of the address space and its address checked.
#include <cstddef>
#include <cstdint>
#include <memory>

class LowBuffer {
 public:
  // An empty buffer (Data() null) when no low memory could be had.
  explicit LowBuffer(size_t size);
  ~LowBuffer();
  LowBuffer(const LowBuffer&) = delete;
  LowBuffer& operator=(const LowBuffer&) = delete;

  uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }
  // The address as the driver's 32-bit field carries it.
  uint32_t Address32() const;

 private:
  uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// The platform's half: a block of at least size bytes below 4 GiB, or null.
void* AllocateLowMemory(size_t size);
void FreeLowMemory(void* block, size_t size);
