/*
 * Builds raw-input byte images laid out as Windows copies a WM_INPUT payload into 32-bit and
 * 64-bit processes, and checks what ReadRawInput makes of them. A good read gives the device
 * handle, the keyboard fields for keyboard input, and the HID data split into its reports. Short,
 * misread, overflowing or foreign input gives nothing. Header builds the common prefix, Keyboard
 * and Hid append their bodies, and Cut and Declaring then damage a finished image. The second test
 * carries one HID message through MediaCenterUsages and ButtonForUsage to a button.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/media_center_report.h"
#include "plugins/hidremote/raw_input_bytes.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Appends the low size bytes of value, least significant first, and drops any bits above 8*size;
// PutLittle(b, 0x1234, 4) appends 34 12 00 00.
void PutLittle(Bytes& bytes, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A RAWINPUTHEADER as a process with pointerSize-byte pointers gets it.
// dwSize 0 means the size of the whole input.
Bytes Header(size_t pointerSize, uint32_t type, uint64_t device, uint32_t declaredSize = 0) {
  // The four fields add up to 4+4+4+4 = 16 bytes with 4-byte pointers and 4+4+8+8 = 24 with 8-byte
  // ones, the sizes the static_assert in the first test checks.
  Bytes bytes;
  PutLittle(bytes, type, 4);
  PutLittle(bytes, declaredSize, 4);
  PutLittle(bytes, device, pointerSize);
  PutLittle(bytes, 0, pointerSize);  // wParam: RIM_INPUT
  return bytes;
}

// The keyboard body is 16 bytes after the header, so a whole input is 32 bytes in the 32-bit
// layout and 40 in the 64-bit one; the make code is always 0x50, which the expected fields in the
// first test rely on.
Bytes Keyboard(size_t pointerSize, uint64_t device, uint16_t virtualKey, uint16_t flags, uint32_t extra) {
  Bytes bytes = Header(pointerSize, kRawInputKeyboard, device);
  PutLittle(bytes, 0x50, 2);  // MakeCode
  PutLittle(bytes, flags, 2);
  PutLittle(bytes, 0, 2);  // Reserved
  PutLittle(bytes, virtualKey, 2);
  PutLittle(bytes, 0x0100, 4);  // WM_KEYDOWN
  PutLittle(bytes, extra, 4);
  return bytes;
}

// The size and count are written as given, independent of data, so cases can claim more reports
// than the data holds or a product that overflows.
Bytes Hid(size_t pointerSize, uint64_t device, uint32_t sizeHid, uint32_t count, const Bytes& data) {
  Bytes bytes = Header(pointerSize, kRawInputHid, device);
  PutLittle(bytes, sizeHid, 4);
  PutLittle(bytes, count, 4);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

// Takes its bytes by value so a case shortens its own copy; less must not exceed the size.
Bytes Cut(Bytes bytes, size_t less) {
  bytes.resize(bytes.size() - less);
  return bytes;
}

// Overwrites the 4-byte dwSize at offset 4. Hid(8, 7, 1, 1, {0x05}) is 24 + 8 + 1 = 33 bytes, so
// declaring 33 still reads and declaring 34 fails.
Bytes Declaring(Bytes bytes, uint32_t declared) {
  for (size_t i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(declared >> (8 * i));
  return bytes;
}

// Key is set only for keyboard input; Reports holds each HID report as its own byte vector, in
// order.
struct Expected {
  uint64_t Device;
  std::optional<RawKeyFields> Key;
  std::vector<Bytes> Reports;
};

TEST(RawInputBytes, ReadsWhatWindowsCopiesInBothProcessLayouts) {
  static_assert(RawInputHeaderSize(4) == 16 && RawInputHeaderSize(8) == 24);
  // Its upper 32 bits are set, so the case only passes if the 64-bit layout reads all eight handle
  // bytes.
  constexpr uint64_t kDevice64 = 0x0000000100000002;                // a handle above 4 GB
  // The values are listed in RawKeyFields' member order and mirror what Keyboard writes: make code
  // 0x50, flags 2, virtual key 0x28, message 0x0100, then the extra information.
  const RawKeyFields down{0x50, 0x0002, 0x28, 0x0100, 0x4B524D54};  // E0 Down, marked
  struct Case {
    const char* What;
    Bytes Input;
    size_t PointerSize;
    std::optional<Expected> Result;
  };
  // Traced failures: the 32-bit key is 32 bytes, but the 64-bit layout needs 24 + 16 = 40. In the
  // overflow case, 0x80000000 * 2 wraps to 0 in 32 bits and must still be refused. A report size
  // of 0 with a count of 5 reads as no reports. A complete header of type 0 is refused.
  const Case cases[] = {
      {"a key in a 32-bit process (16-byte header)", Keyboard(4, 0x1234, 0x28, 0x0002, 0x4B524D54), 4,
       Expected{0x1234, down, {}}},
      {"a key in a 64-bit process (24-byte header)", Keyboard(8, kDevice64, 0x28, 0x0002, 0x4B524D54), 8,
       Expected{kDevice64, down, {}}},
      {"an injected key: no device", Keyboard(8, 0, 0x28, 0x0002, 0x4B524D54), 8, Expected{0, down, {}}},
      {"a key one byte short", Cut(Keyboard(4, 1, 0x28, 0, 0), 1), 4, std::nullopt},
      {"a 32-bit copy read with the 64-bit layout", Keyboard(4, 1, 0x28, 0, 0), 8, std::nullopt},
      {"several reports in one message", Hid(8, 7, 2, 3, {0x01, 0xE9, 0x01, 0x00, 0x01, 0xEA}), 8,
       Expected{7, std::nullopt, {{0x01, 0xE9}, {0x01, 0x00}, {0x01, 0xEA}}}},
      {"several reports, 32-bit", Hid(4, 7, 1, 2, {0xAA, 0xBB}), 4, Expected{7, std::nullopt, {{0xAA}, {0xBB}}}},
      {"reports that run past the bytes copied", Hid(8, 7, 2, 3, {0x01, 0xE9, 0x01, 0x00, 0x01}), 8, std::nullopt},
      {"a count and size whose product overflows 32 bits", Hid(8, 7, 0x80000000u, 2, {0x01, 0x02}), 8, std::nullopt},
      {"a report size of 0: no reports", Hid(4, 7, 0, 5, {}), 4, Expected{7, std::nullopt, {}}},
      {"no reports", Hid(8, 7, 3, 0, {}), 8, Expected{7, std::nullopt, {}}},
      {"a HID input without its counts", Cut(Hid(8, 7, 0, 0, {}), 1), 8, std::nullopt},
      {"a header that claims more than was copied", Declaring(Hid(8, 7, 1, 1, {0x05}), 34), 8, std::nullopt},
      {"a header that claims exactly what was copied", Declaring(Hid(8, 7, 1, 1, {0x05}), 33), 8,
       Expected{7, std::nullopt, {{0x05}}}},
      {"a mouse", Header(8, 0, 7), 8, std::nullopt},
      {"shorter than a header", Cut(Header(8, kRawInputKeyboard, 7), 1), 8, std::nullopt},
      {"nothing", {}, 8, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const std::optional<RawInputRecord> record = ReadRawInput(c.Input.data(), c.Input.size(), c.PointerSize);
    // Checking presence first keeps the dereferences below from touching an empty optional.
    ASSERT_EQ(record.has_value(), c.Result.has_value());
    if (!record) continue;
    EXPECT_EQ(record->Device, c.Result->Device);
    // Key presence must agree before the five fields are compared one by one.
    ASSERT_EQ(record->Key.has_value(), c.Result->Key.has_value());
    if (record->Key) {
      EXPECT_EQ(record->Key->MakeCode, c.Result->Key->MakeCode);
      EXPECT_EQ(record->Key->Flags, c.Result->Key->Flags);
      EXPECT_EQ(record->Key->VirtualKey, c.Result->Key->VirtualKey);
      EXPECT_EQ(record->Key->Message, c.Result->Key->Message);
      EXPECT_EQ(record->Key->ExtraInformation, c.Result->Key->ExtraInformation);
    }
    // Vector equality means the number, order and bytes of every report must all match.
    EXPECT_EQ(record->Reports, c.Result->Reports);
  }
}

// The Media Center remote's report, from the bytes of its WM_INPUT to the
// button: report id 2, then the code of the button held.
TEST(RawInputBytes, TheMediaCenterReportIsReadFromTheMessage) {
  // Two 3-byte reports: 02 0D 00 while the button is held and 02 00 00 once it is let go.
  const Bytes message = Hid(8, 9, 3, 2, {0x02, 0x0D, 0x00, 0x02, 0x00, 0x00});
  const std::optional<RawInputRecord> record = ReadRawInput(message.data(), message.size(), 8);
  ASSERT_TRUE(record);
  ASSERT_EQ(record->Reports.size(), 2u);
  // The held report yields usage 0x0D, which ButtonForUsage maps to kStart on the Media Center
  // page; the released report's code 0 yields an empty list.
  const auto held = MediaCenterUsages(record->Reports[0].data(), record->Reports[0].size());
  ASSERT_TRUE(held);
  ASSERT_EQ(*held, std::vector<uint16_t>{0x0D});
  EXPECT_EQ(ButtonForUsage(kMediaCenterPage, (*held)[0]), kStart);
  const auto released = MediaCenterUsages(record->Reports[1].data(), record->Reports[1].size());
  ASSERT_TRUE(released);
  EXPECT_TRUE(released->empty());
}
}  // namespace
