/*
 * Splits the bytes of one WM_INPUT into the device handle and either the keyboard fields or the
 * HID reports. Each field is read little-endian at offsets set by the pointer size, and every
 * length is checked against the bytes given before anything past it is read.
 */
#include "plugins/hidremote/raw_input_bytes.h"

namespace {
// Walks from the last byte to the first, so at {0x34, 0x12} with 2 bytes it gives 0x1234.
uint64_t Little(const uint8_t* at, size_t bytes) {
  uint64_t value = 0;
  for (size_t i = bytes; i-- > 0;) value = value << 8 | at[i];
  return value;
}
uint32_t Dword(const uint8_t* at) { return static_cast<uint32_t>(Little(at, 4)); }
uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(Little(at, 2)); }
}  // namespace

std::optional<RawInputRecord> ReadRawInput(const uint8_t* bytes, size_t size, size_t pointerSize) {
  if (pointerSize != 4 && pointerSize != 8) return std::nullopt;
  const size_t headerSize = RawInputHeaderSize(pointerSize);
  if (bytes == nullptr || size < headerSize) return std::nullopt;
  const uint32_t type = Dword(bytes);
  // The header's own size never claims more than was copied.
  const uint32_t declared = Dword(bytes + 4);
  if (declared > size) return std::nullopt;
  RawInputRecord record;
  // hDevice is pointer-sized, so it takes 4 or 8 bytes right after dwType and dwSize.
  record.Device = Little(bytes + 8, pointerSize);
  const uint8_t* data = bytes + headerSize;
  const size_t dataSize = size - headerSize;
  if (type == kRawInputKeyboard) {
    if (dataSize < kRawKeyboardSize) return std::nullopt;
    RawKeyFields key;
    key.MakeCode = Word(data);
    key.Flags = Word(data + 2);
    key.VirtualKey = Word(data + 6);
    key.Message = Dword(data + 8);
    key.ExtraInformation = Dword(data + 12);
    record.Key = key;
    return record;
  }
  // Anything but a keyboard or HID record, such as a mouse, is refused, as is a HID body too short
  // for its two counts.
  if (type != kRawInputHid || dataSize < kRawHidDataOffset) return std::nullopt;
  const uint64_t reportSize = Dword(data);
  const uint64_t count = Dword(data + 4);
  // 64-bit arithmetic: two 32-bit fields cannot overflow it.
  if (reportSize * count > dataSize - kRawHidDataOffset) return std::nullopt;
  // Zero-byte reports carry nothing, so any count of them yields an empty list.
  if (reportSize == 0) return record;
  record.Reports.reserve(static_cast<size_t>(count));
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* report = data + kRawHidDataOffset + i * reportSize;
    record.Reports.emplace_back(report, report + reportSize);
  }
  return record;
}
