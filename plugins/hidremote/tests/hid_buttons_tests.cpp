/*
 * Checks the fixed button table against what depends on it: the order of kHidButtonNames, the help
 * page's printed copy of that order, and the two lookups that turn a HID usage or a remote's key
 * into a table index. A lookup returns an index into kHidButtonNames or kNoButton. Each case
 * therefore compares the name at the returned index, which keeps the cases readable and free of
 * raw index values. The negative cases cover unknown codes, and usages that are known on one page
 * but arrive on another.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "plugins/hidremote/hid_buttons.h"

namespace {
// Stored key assignments and menu buttons refer to buttons by index: this
// order is a file format, and may only ever grow at its end.
TEST(HidButtonTable, OrderNeverChanges) {
  std::string joined;
  // Every name ends with '|', so a rename, insertion or reordering anywhere changes the joined
  // string. Adding a button means extending the expected text at its end only.
  for (std::string_view name : kHidButtonNames) joined.append(name).append("|");
  EXPECT_EQ(joined,
            "0|1|2|3|4|5|6|7|8|9|*|#|Clear|Enter|Up|Down|Left|Right|OK|Back|More info|Start|"
            "Volume up|Volume down|Mute|Channel up|Channel down|Play|Pause|Play/Pause|Stop|Record|Rewind|"
            "Fast forward|Replay|Skip|Guide|Live TV|Recorded TV|DVD menu|Teletext|Red|Green|Yellow|Blue|"
            "Power/Sleep|My TV|My music|My pictures|My videos|DVD angle|DVD audio|DVD subtitle|"
            "Browser forward|Browser home|Browser refresh|Browser search|Browser favorites|Browser stop|"
            "Mail|Media select|Calculator|Menu|Eject|F13|F14|F15|F16|F17|F18|F19|F20|F21|F22|F23|F24|");
}

// The help prints the table for the user, who assigns keys by these names:
// it must list every button, in this order.
TEST(HidButtonTable, TheHelpPrintsTheTable) {
  // KESTRUM_HELP_PAGE is a path supplied by the build. Binary mode keeps the bytes as stored, so
  // the markup is matched exactly.
  std::ifstream file(KESTRUM_HELP_PAGE, std::ios::binary);
  ASSERT_TRUE(file) << KESTRUM_HELP_PAGE;
  std::stringstream page;
  page << file.rdbuf();
  const std::string text = page.str();
  // Everything before the table with id hid-buttons is dropped, so rows of tables earlier in the
  // page are not counted. Rows of any table after it still would be.
  const std::string table = text.substr(text.find("<table id=\"hid-buttons\">"));
  std::string listed;
  const std::string rowStart = "<tr><td>";
  // Each row's first cell holds the index and its second the name. Both are read as text and
  // joined as "index name|", the same form as the expected string built below. Searching on from
  // at + 1 moves to the next row.
  for (size_t at = table.find(rowStart); at != std::string::npos; at = table.find(rowStart, at + 1)) {
    // The + 4 skips the second cell's own "<td>" tag, which is four characters long.
    const size_t nameStart = table.find("<td>", at + rowStart.size()) + 4;
    // The first cell runs from just after "<tr><td>" to the first "</td>" after the row start.
    listed += table.substr(at + rowStart.size(), table.find("</td>", at) - at - rowStart.size()) + " " +
              table.substr(nameStart, table.find("</td>", nameStart) - nameStart) + "|";
  }
  std::string expected;
  // The expected list is built from the table itself, so the page must list every index from 0 to
  // kHidButtonCount - 1, in order, no more and no fewer.
  for (int32_t index = 0; index < kHidButtonCount; ++index)
    expected += std::to_string(index) + " " + std::string(kHidButtonNames[index]) + "|";
  EXPECT_EQ(listed, expected);
}

struct UsageCase {
  uint16_t Page;
  uint16_t Usage;
  const char* Button;  // nullptr: no button
};

// The usages from the HID Usage Tables' consumer page, and the Media Center
// remote's vendor-page codes and standby button as Microsoft documents them.
TEST(HidButtonTable, UsagesMapToTheirButtons) {
  // clang-format off
  const UsageCase cases[] = {
      {0x0C, 0x0B0, "Play"}, {0x0C, 0x0B1, "Pause"}, {0x0C, 0x0B2, "Record"}, {0x0C, 0x0B3, "Fast forward"},
      {0x0C, 0x0B4, "Rewind"}, {0x0C, 0x0B5, "Skip"}, {0x0C, 0x0B6, "Replay"}, {0x0C, 0x0B7, "Stop"},
      {0x0C, 0x0CD, "Play/Pause"}, {0x0C, 0x0E2, "Mute"}, {0x0C, 0x0E9, "Volume up"},
      {0x0C, 0x0EA, "Volume down"}, {0x0C, 0x09C, "Channel up"}, {0x0C, 0x09D, "Channel down"},
      {0x0C, 0x08D, "Guide"}, {0x0C, 0x209, "More info"}, {0x0C, 0x224, "Back"},
      {0x0C, 0x225, "Browser forward"}, {0x0C, 0x223, "Browser home"}, {0x0C, 0x227, "Browser refresh"},
      {0x0C, 0x221, "Browser search"}, {0x0C, 0x22A, "Browser favorites"}, {0x0C, 0x226, "Browser stop"},
      {0x0C, 0x18A, "Mail"}, {0x0C, 0x183, "Media select"}, {0x0C, 0x192, "Calculator"}, {0x0C, 0x040, "Menu"},
      {0x0C, 0x0B8, "Eject"}, {0x0C, 0x030, "Power/Sleep"}, {0x0C, 0x032, "Power/Sleep"},
      {0xFFBC, 0x0D, "Start"}, {0xFFBC, 0x25, "Live TV"}, {0xFFBC, 0x48, "Recorded TV"}, {0xFFBC, 0x24, "DVD menu"},
      {0xFFBC, 0x5A, "Teletext"}, {0xFFBC, 0x5B, "Red"}, {0xFFBC, 0x5C, "Green"}, {0xFFBC, 0x5D, "Yellow"},
      {0xFFBC, 0x5E, "Blue"}, {0xFFBC, 0x46, "My TV"}, {0xFFBC, 0x47, "My music"}, {0xFFBC, 0x49, "My pictures"},
      {0xFFBC, 0x4A, "My videos"}, {0xFFBC, 0x4B, "DVD angle"}, {0xFFBC, 0x4C, "DVD audio"},
      {0xFFBC, 0x4D, "DVD subtitle"}, {0x01, 0x82, "Power/Sleep"}, {0x01, 0x81, "Power/Sleep"},
      // Unknown usages, and known usages on the wrong page.
      {0x0C, 0x000, nullptr}, {0x0C, 0x0E0, nullptr}, {0xFFBC, 0x00, nullptr}, {0xFFBC, 0x80, nullptr},
      {0xFFBC, 0xB0, nullptr}, {0x01, 0x83, nullptr}, {0x07, 0x0B0, nullptr}, {0x0C, 0x25, nullptr},
  };
  // clang-format on
  for (const UsageCase& c : cases) {
    const int32_t button = ButtonForUsage(c.Page, c.Usage);
    // Pages and usages are printed in hex, matching how the cases are written.
    SCOPED_TRACE(testing::Message() << std::hex << "page 0x" << c.Page << " usage 0x" << c.Usage);
    if (c.Button == nullptr) {
      EXPECT_EQ(button, kNoButton);
    } else {
      // The ASSERT ends the case before a negative index could read outside kHidButtonNames.
      ASSERT_GE(button, 0);
      EXPECT_EQ(kHidButtonNames[button], c.Button);
    }
  }
}

struct KeyCase {
  uint16_t VirtualKey;
  bool Extended;
  bool Shift;
  const char* Button;
};

TEST(HidButtonTable, RemoteKeysMapToTheirButtons) {
  // clang-format off
  const KeyCase cases[] = {
      {'0', false, false, "0"}, {'5', false, false, "5"}, {'9', false, false, "9"},
      {0x60, false, false, "0"}, {0x69, false, false, "9"},  // keypad digits
      {'8', false, true, "*"}, {'3', false, true, "#"}, {'4', false, true, "4"}, {0x6A, false, false, "*"},
      {0x0D, false, false, "OK"}, {0x0D, true, false, "Enter"}, {0x1B, false, false, "Clear"},
      {0x26, true, false, "Up"}, {0x28, true, false, "Down"}, {0x25, false, false, "Left"},
      {0x27, true, false, "Right"}, {0x08, false, false, "Back"}, {0xA6, true, false, "Back"},
      {0x21, true, false, "Channel up"}, {0x22, true, false, "Channel down"},
      {0xAF, true, false, "Volume up"}, {0xAE, true, false, "Volume down"}, {0xAD, true, false, "Mute"},
      {0xB3, true, false, "Play/Pause"}, {0xB2, true, false, "Stop"}, {0xB0, true, false, "Skip"},
      {0xB1, true, false, "Replay"}, {0xFA, false, false, "Play"}, {0x13, false, false, "Pause"},
      {0x7C, false, false, "F13"}, {0x80, false, false, "F17"}, {0x87, false, false, "F24"},
      {0x5D, true, false, "Menu"}, {0x5F, true, false, "Power/Sleep"}, {0xB4, true, false, "Mail"},
      // Keys no remote button stands for.
      {'A', false, false, nullptr}, {0x7B, false, false, nullptr}, {0x88, false, false, nullptr},
      {0x10, false, false, nullptr}, {0x00, false, false, nullptr}, {0xFF, false, false, nullptr},
  };
  // clang-format on
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "key 0x" << std::hex << c.VirtualKey << " e0 " << c.Extended << " shift "
                                    << c.Shift);
    // The same key code can name different buttons depending on its E0 flag and on Shift. Without
    // E0, 0x0D is OK, and with E0 it is Enter. With Shift, 8 is * and 3 is #, but 4 stays 4.
    const int32_t button = ButtonForKey(c.VirtualKey, c.Extended, c.Shift);
    if (c.Button == nullptr) {
      EXPECT_EQ(button, kNoButton);
    } else {
      ASSERT_GE(button, 0);
      EXPECT_EQ(kHidButtonNames[button], c.Button);
    }
  }
}
}  // namespace
