#pragma once
// Writes a DriverStatus detail into the host's buffer: at most size bytes
// with the terminating zero, cut where it does not fit, and nothing at all
// for a buffer of no size (or none).
#include <cstdint>
#include <cstring>
#include <string_view>

inline void WriteStatusText(char* text, int32_t size, std::string_view detail) {
  if (text == nullptr || size < 1) return;
  const size_t room = static_cast<size_t>(size) - 1;
  const size_t length = detail.size() < room ? detail.size() : room;
  std::memcpy(text, detail.data(), length);
  text[length] = '\0';
}
