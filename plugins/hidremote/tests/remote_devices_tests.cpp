/*
 * Exercises FindUsbId, which reads a vendor id and an optional product id out of Windows device
 * ids in their USB, Bluetooth and Bluetooth LE spellings. It also exercises RemoteDeviceList,
 * which judges a device path a remote by its built-in list plus the entries AddUserFile reads from
 * a Devices.ini text. The AddUserFile tests cover which sections and lines count, how an id may be
 * written, and which text encodings are read. Each case builds a fresh list, so entries added by
 * one case never reach another.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "plugins/hidremote/remote_devices.h"

namespace {
// nullopt means no vendor id could be read; a UsbId whose product is nullopt means only the vendor
// was found.
struct IdCase {
  const char* Text;
  std::optional<UsbId> Expected;
};

TEST(FindUsbId, ReadsEachFormOfWindowsIds) {
  // The cases fix the rules. VID_ and PID_ take four hex digits in either case. The ampersand form
  // takes six digits, a two-digit source then the vendor, or eight with four leading digits. Five
  // or nine digits read as nothing. A product id that fails to read leaves the vendor, while a
  // vendor id that fails to read lets the search move on to the next one.
  const IdCase cases[] = {
      {"\\\\?\\HID#VID_045E&PID_006D&MI_00#7&1c2a3b&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}",
       UsbId{0x045E, 0x006D}},
      {"HID\\VID_20a0&PID_0006", UsbId{0x20A0, 0x0006}},
      {"vid_20A0&pid_0001", UsbId{0x20A0, 0x0001}},
      {"\\\\?\\HID#{00001124-0000-1000-8000-00805f9b34fb}_VID&0002046d_PID&b342&Col02#9&2d0e&0&0001#{x}",
       UsbId{0x046D, 0xB342}},
      // Bluetooth LE (HID over GATT): a two-digit id source, then the vendor.
      {"\\\\?\\HID#{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&02046d_PID&b023_REV&0007_c0a1b2c3d4e5&Col01"
       "#a&1f2e&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}",
       UsbId{0x046D, 0xB023}},
      {"HID\\{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&02046d_PID&b023_REV&0007", UsbId{0x046D, 0xB023}},
      {"VID&02046d_PID&b023", UsbId{0x046D, 0xB023}},
      {"VID&02046D", UsbId{0x046D, std::nullopt}},
      {"VID&02046", std::nullopt},               // five digits: neither form
      {"VID&0002046d5_PID&b023", std::nullopt},  // nine
      {"VID&02046d_PID&b02", UsbId{0x046D, std::nullopt}},
      {"VID_20A0", UsbId{0x20A0, std::nullopt}},
      {"VID_20A0&PID_00G6", UsbId{0x20A0, std::nullopt}},  // no product id to read
      {"VID_12G4&PID_0006", std::nullopt},
      {"VID_", std::nullopt},
      {"VID_123", std::nullopt},
      {"VID&0002", std::nullopt},
      {"", std::nullopt},
      {"ACPI\\PNP0303", std::nullopt},
      // The first vendor id that reads counts.
      {"VIDEO VID_x VID_0471&PID_0815", UsbId{0x0471, 0x0815}},
  };
  for (const IdCase& c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(FindUsbId(c.Text), c.Expected);
  }
}

constexpr char kMicrosoftReceiver[] = "\\\\?\\HID#VID_045E&PID_006D&MI_00#7&1c2a&0&0000#{884b96c3}";
// This path carries no vendor id at all yet counts as a remote, so the built-in list matches more
// than USB ids.
constexpr char kInfraredClass[] = "\\\\?\\HID#IRDeviceV2&Col05#2&34b1&0&0004#{884b96c3}";
constexpr char kFlirc[] = "\\\\?\\HID#VID_20A0&PID_0006&MI_00#8&aa&0&0000#{884b96c3}";
constexpr char kKeyboard[] = "\\\\?\\HID#VID_046D&PID_C31C&MI_00#7&2b&0&0000#{884b96c3}";
constexpr char kLaptopKeyboard[] = "\\\\?\\ACPI#PNP0303#4&1d4&0#{884b96c3}";
constexpr char kAirMouse[] = "\\\\?\\HID#VID_1D57&PID_AD02&MI_00#7&5&0&0000#{884b96c3}";

// A default-constructed list holds only its built-in entries.
TEST(RemoteDeviceList, KnowsTheReceiversAndNoKeyboard) {
  const RemoteDeviceList devices;
  EXPECT_TRUE(devices.IsRemote(kMicrosoftReceiver));
  EXPECT_TRUE(devices.IsRemote(kInfraredClass));
  EXPECT_TRUE(devices.IsRemote(kFlirc));
  EXPECT_FALSE(devices.IsRemote(kKeyboard));
  EXPECT_FALSE(devices.IsRemote(kLaptopKeyboard));
  EXPECT_FALSE(devices.IsRemote(kAirMouse));
  EXPECT_FALSE(devices.IsRemote(""));
}

TEST(RemoteDeviceList, AddsTheDevicesTheUserNames) {
  RemoteDeviceList devices;
  // The expected count of 3 comes from the Air mouse, Whole vendor and Pasted lines. Lines outside
  // a section named Devices are skipped, and that name matches despite spaces and case. Lines
  // starting with ; or # are skipped, as are lines with no = or with an id that does not read. A
  // vendor-only entry matches any product, and Pasted matches MI_01 though it was written with
  // MI_00.
  const int added = devices.AddUserFile(
      "; my remotes\r\n"
      "[Other]\r\n"
      "Ignored=VID_046D&PID_C31C\r\n"
      "[ devices ]\r\n"
      "Air mouse = VID_1D57&PID_AD02\r\n"
      "# a comment=VID_046D&PID_C31C\r\n"
      "Whole vendor=vid_1234\r\n"
      "Broken=VID_XYZ\r\n"
      "no equals sign VID_046D&PID_C31C\r\n"
      "Pasted=HID\\VID_2222&PID_0001&MI_00\n");
  EXPECT_EQ(added, 3);
  EXPECT_TRUE(devices.IsRemote(kAirMouse));
  EXPECT_TRUE(devices.IsRemote("\\\\?\\HID#VID_1234&PID_9999#x"));
  EXPECT_TRUE(devices.IsRemote("\\\\?\\HID#VID_2222&PID_0001&MI_01#x"));
  EXPECT_FALSE(devices.IsRemote("\\\\?\\HID#VID_2222&PID_0002#x"));
  EXPECT_FALSE(devices.IsRemote(kKeyboard));
  EXPECT_TRUE(devices.IsRemote(kFlirc));  // the built-in list stays
}

constexpr char kBluetoothLeRemote[] =
    "\\\\?\\HID#{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&02046d_PID&b023_REV&0007_c0a1b2c3d4e5"
    "#a&1f2e&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";

TEST(RemoteDeviceList, TakesABluetoothLeRemoteByEitherWayOfWritingIt) {
  // The six-digit ampersand form, the underscore form and the full LE id all read as vendor 0x046D
  // and product 0xB023, so each should match the LE path.
  for (const char* line : {"Remote=VID&02046d_PID&b023", "Remote=VID_046D&PID_B023",
                           "Remote=HID\\{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&02046d_PID&b023_REV&0007"}) {
    RemoteDeviceList devices;
    // Checking before adding shows that the match comes from the added line, not from the built-in
    // list.
    EXPECT_FALSE(devices.IsRemote(kBluetoothLeRemote));
    EXPECT_EQ(devices.AddUserFile(std::string("[Devices]\r\n") + line + "\r\n"), 1) << line;
    EXPECT_TRUE(devices.IsRemote(kBluetoothLeRemote)) << line;
  }
}

// Devices.ini as Notepad saves it: ANSI, UTF-8 with or without its
// byte-order mark, and "Unicode" (UTF-16 with its mark, either byte order).
TEST(RemoteDeviceList, ReadsDevicesIniInEveryEncodingOfTheConfigurationFiles) {
  // The literal is split because a hex escape takes every hex digit that follows, so \xA9 directly
  // before "commande" would swallow its c.
  const std::string text =
      "[Devices]\r\nT\xC3\xA9l\xC3\xA9"
      "commande=VID&02046d_PID&b023\r\nAir mouse=VID_1D57&PID_AD02\r\n";
  // Builds the UTF-16 form of text with its byte-order mark: each byte becomes one unit, except
  // the pair C3 A9, which becomes the single unit 0xE9.
  auto utf16 = [&](bool bigEndian) {
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    // The text's two é are the only characters beyond ASCII.
    for (size_t i = 0; i < text.size(); ++i) {
      char16_t unit = static_cast<unsigned char>(text[i]);
      if (text.compare(i, 2, "\xC3\xA9") == 0) {
        unit = 0xE9;
        // Skips the pair's second byte, which the unit 0xE9 already stands for.
        ++i;
      }
      // Little-endian puts the low byte first and big-endian the high byte; 0xE9 becomes E9 00 or
      // 00 E9.
      const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
      bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
  };
  struct Case {
    const char* What;
    std::string Bytes;
  };
  const Case cases[] = {
      {"ANSI", "[Devices]\r\nT\xE9l\xE9\x63ommande=VID&02046d_PID&b023\r\nAir mouse=VID_1D57&PID_AD02\r\n"},
      {"UTF-8", text},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + text},
      {"UTF-16", utf16(false)},
      {"UTF-16, big-endian", utf16(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    RemoteDeviceList devices;
    // Both entries must be read in every encoding, including the one whose name holds non-ASCII
    // letters.
    EXPECT_EQ(devices.AddUserFile(c.Bytes), 2);
    EXPECT_TRUE(devices.IsRemote(kBluetoothLeRemote));
    EXPECT_TRUE(devices.IsRemote(kAirMouse));
    EXPECT_FALSE(devices.IsRemote(kKeyboard));
  }
}

TEST(RemoteDeviceList, AnEmptyOrForeignFileAddsNothing) {
  // These cases are an empty file, blank lines, a section with no entries, an unclosed section
  // header and an entry before any section; each must add nothing.
  for (const char* text : {"", "\n\n", "[Devices]", "[Devices\nA=VID_1234&PID_0001", "A=VID_1234&PID_0001"}) {
    RemoteDeviceList devices;
    EXPECT_EQ(devices.AddUserFile(text), 0) << text;
    EXPECT_FALSE(devices.IsRemote("\\\\?\\HID#VID_1234&PID_0001#x")) << text;
  }
}
}  // namespace
