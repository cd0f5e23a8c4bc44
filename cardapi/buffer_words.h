/*
 * Stores and loads 32-bit words at any byte offset, least significant byte first, one byte at a
 * time, so neither host byte order nor alignment matters; offset + 4 must stay inside the buffer.
 */
#pragma once
// Little-endian 32-bit fields of a request buffer, at byte offsets.
#include <cstdint>
#include <cstring>

inline void PutWord(uint8_t* buffer, uint32_t offset, uint32_t value) {
  // Example: 0x11223344 is stored as the bytes 44 33 22 11.
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  std::memcpy(buffer + offset, bytes, 4);
}

inline uint32_t GetWord(const uint8_t* buffer, uint32_t offset) {
  const uint8_t* b = buffer + offset;
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}
