#pragma once
// The bytes GetRawInputData hands over for one WM_INPUT, read without
// <windows.h>, so that every size a device or the system may give is tested
// and fuzzed. The layout is RAWINPUTHEADER (dwType, dwSize, hDevice,
// wParam: 16 bytes in a 32-bit process, 24 in a 64-bit one), then
// RAWKEYBOARD (16 bytes in both) or RAWHID (dwSizeHid, dwCount, then
// dwCount reports of dwSizeHid bytes each).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

inline constexpr uint32_t kRawInputKeyboard = 1;  // RIM_TYPEKEYBOARD
inline constexpr uint32_t kRawInputHid = 2;       // RIM_TYPEHID

// RAWINPUTHEADER's size in a process with pointers of pointerSize bytes.
constexpr size_t RawInputHeaderSize(size_t pointerSize) { return 8 + 2 * pointerSize; }
inline constexpr size_t kRawKeyboardSize = 16;
inline constexpr size_t kRawHidDataOffset = 8;  // RAWHID's bRawData

struct RawKeyFields {
  uint16_t MakeCode = 0;
  uint16_t Flags = 0;  // RI_KEY_BREAK, RI_KEY_E0, ...
  uint16_t VirtualKey = 0;
  uint32_t Message = 0;
  uint32_t ExtraInformation = 0;  // SendInput's dwExtraInfo, cut to 32 bits
};

struct RawInputRecord {
  uint64_t Device = 0;  // hDevice; 0 for input a program injected
  std::optional<RawKeyFields> Key;
  // One entry per report of a HID input; empty for a key.
  std::vector<std::vector<uint8_t>> Reports;
};

// None when the bytes are neither a whole keyboard input nor a HID input
// whose reports all lie inside them (a mouse, a truncated copy, a count or
// size that overruns).
std::optional<RawInputRecord> ReadRawInput(const uint8_t* bytes, size_t size, size_t pointerSize);
