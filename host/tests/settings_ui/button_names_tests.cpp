#include <gtest/gtest.h>

#include "host/launch/default_keys.h"
#include "host/settings_ui/button_matching.h"
#include "host/settings_ui/guide_steps.h"
#include "host/settings_ui/menu_copy.h"
#include "testsupport/temp_dir.h"

namespace {

// The same buttons as the HID remote, lircd and a phone name them.
TEST(DefaultKeys, ButtonsWhoseNamesSayWhatTheyAreGetTheirKeys) {
  // clang-format off
  const struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"Up", "38"},           {"KEY_UP", "38"},          {"down", "40"},          {"Left", "37"},
      {"KEY_RIGHT", "39"},    {"OK", "13"},              {"KEY_OK", "13"},        {"Select", "13"},
      {"KEY_ENTER", "13"},    {"Back", "8"},             {"KEY_BACK", "8"},       {"KEY_EXIT", "18,115"},
      {"Close", "18,115"},    {"Play", "179"},           {"Pause", "179"},        {"Play/Pause", "179"},
      {"KEY_PLAYPAUSE", "179"}, {"Stop", "178"},         {"KEY_NEXTSONG", "176"}, {"Skip", "176"},
      {"Next", "176"},        {"KEY_PREVIOUS", "177"},   {"Replay", "177"},       {"Volume up", "175"},
      {"KEY_VOLUMEUP", "175"}, {"volume-down", "174"},   {"Mute", "173"},         {"KEY_MUTE", "173"},
      {"0", "48"},            {"KEY_5", "53"},           {"KEY_NUMERIC_9", "57"}, {"btn_1", "49"},
      // Names that say nothing a key could do, or only look like one.
      {"Guide", ""},          {"KEY_MENU", ""},          {"Button 5", ""},        {"Channel up", ""},
      {"", ""},               {"KEY_", ""},              {"Upload", ""},          {"10", ""},
      {"*", ""},              {"KEY_NUMERIC_STAR", ""},  {"Red", ""},             {"F13", ""},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(DefaultKeyList(c.name), c.keys) << c.name;
  EXPECT_EQ(DefaultKeyLists({"Button 0", "KEY_OK", "Up"}), (std::vector<std::string>{"", "13", "38"}));
}

TEST(ButtonMatching, MenuButtonsArePresetByName) {
  const std::vector<std::string> hid = {"0", "OK", "Up", "Down", "Back", "More info", "Start", "Menu"};
  EXPECT_EQ(PresetMenuButtons(hid), (MenuButtons{2, 3, 1, 6, 5}));
  EXPECT_TRUE(SteersTheMenu(PresetMenuButtons(hid)));

  const std::vector<std::string> lircd = {"KEY_POWER", "KEY_MENU", "KEY_DOWN", "KEY_OK", "KEY_UP", "KEY_INFO"};
  EXPECT_EQ(PresetMenuButtons(lircd), (MenuButtons{4, 2, 3, 1, 5}));

  // Without a name for select or hide/show the remote cannot steer the menu;
  // "Show keys" is not needed for that.
  const std::vector<std::string> partial = {"KEY_UP", "KEY_DOWN", "KEY_SELECT", "KEY_HOME"};
  EXPECT_EQ(PresetMenuButtons(partial), (MenuButtons{0, 1, 2, 3, -1}));
  EXPECT_TRUE(SteersTheMenu(PresetMenuButtons(partial)));
  EXPECT_FALSE(SteersTheMenu(PresetMenuButtons({"Button 0", "Button 1"})));
  EXPECT_FALSE(SteersTheMenu(PresetMenuButtons({"KEY_UP", "KEY_DOWN", "KEY_OK"})));
}

TEST(ButtonMatching, KeysAreCarriedToTheButtonsOfTheSameName) {
  const std::vector<std::string> lircd = {"KEY_UP", "KEY_DOWN", "KEY_OK", "KEY_RED", "KEY_VOLUMEUP"};
  const std::vector<std::string> table = {"38", "", "17,13", "65", "175"};
  const std::vector<std::string> hid = {"OK", "Volume up", "Up", "Down", "Guide"};
  // Down had no keys, Red has no button of its name, Guide gets nothing.
  EXPECT_EQ(CarryKeysByName(lircd, table, hid), (std::vector<std::string>{"17,13", "175", "38", "", ""}));
  // Buttons without a comparable name ("*" and "#") are never matched.
  EXPECT_EQ(CarryKeysByName({"*", "#"}, {"1", "2"}, {"#", "*"}), (std::vector<std::string>{"", ""}));
  // A table shorter or longer than the names.
  EXPECT_EQ(CarryKeysByName({"Up", "Down"}, {"38"}, {"Down", "Up"}), (std::vector<std::string>{"", "38"}));
  EXPECT_EQ(CarryKeysByName({"Up"}, {"38", "40"}, {"Up"}), (std::vector<std::string>{"38"}));
}

// A menu taken to another receiver: entries in order with their programs
// and ticks, keys by button name; what is no entry stays behind.
TEST(MenuCopy, EntriesComeWithTheirTicksAndTheirKeysByButtonName) {
  TempDir dir;
  const SettingsRoot root(dir.WithSeparator());
  dir.WriteFile("old.ini",
                "[Player]\r\nExeFileName=p.exe\r\nVisible=1\r\n0=38\r\n2=17,13\r\n3=65\r\n"
                "[Empty]\r\n"
                "[Hidden]\r\nExeFileName=h.exe\r\nVisible=0\r\n1=40\r\n"
                "[player]\r\nExeFileName=second.exe\r\n");
  const std::vector<std::string> lircd = {"KEY_UP", "KEY_DOWN", "KEY_OK", "KEY_RED"};
  const std::vector<std::string> hid = {"OK", "Down", "Up", "Guide"};
  const std::vector<SettingsRoot::NewEntry> entries = EntriesToCopy(root, "old.ini", lircd, hid);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Name, "Player");
  EXPECT_EQ(entries[0].ExePath, "p.exe");
  EXPECT_TRUE(entries[0].Visible);
  EXPECT_EQ(entries[0].HotKeys, (std::vector<std::string>{"17,13", "", "38", ""}));
  EXPECT_EQ(entries[1].Name, "Hidden");
  EXPECT_FALSE(entries[1].Visible);
  EXPECT_EQ(entries[1].HotKeys, (std::vector<std::string>{"", "40", "", ""}));

  // Written for the new receiver, they read back as they were.
  ASSERT_TRUE(root.AddVisibleMenuEntries("new.ini", entries));
  EXPECT_EQ(dir.ReadFile("new.ini"),
            "[Player]\r\nExeFileName=p.exe\r\nVisible=1\r\n0=17,13\r\n2=38\r\n"
            "[Hidden]\r\nExeFileName=h.exe\r\nVisible=0\r\n1=40\r\n");
  EXPECT_TRUE(EntriesToCopy(root, "none.ini", lircd, hid).empty());
}

// The long press's lists go along too, by button name, beside the press's.
TEST(MenuCopy, HeldKeysGoToTheButtonsOfTheSameNames) {
  TempDir dir;
  const SettingsRoot root(dir.WithSeparator());
  dir.WriteFile("old.ini", "[Player]\r\nExeFileName=p.exe\r\nVisible=1\r\n2=13\r\n2L=17,80\r\n3L=65\r\n");
  const std::vector<std::string> lircd = {"KEY_UP", "KEY_DOWN", "KEY_OK", "KEY_RED"};
  const std::vector<std::string> hid = {"OK", "Down", "Up", "Guide"};
  const std::vector<SettingsRoot::NewEntry> entries = EntriesToCopy(root, "old.ini", lircd, hid);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].HotKeys, (std::vector<std::string>{"13", "", "", ""}));
  // KEY_RED has no button of its name: its long press stays behind.
  EXPECT_EQ(entries[0].HeldKeys, (std::vector<std::string>{"17,80", "", "", ""}));

  ASSERT_TRUE(root.AddVisibleMenuEntries("new.ini", entries));
  EXPECT_EQ(dir.ReadFile("new.ini"), "[Player]\r\nExeFileName=p.exe\r\nVisible=1\r\n0=13\r\n0L=17,80\r\n");
}

TEST(GuideSteps, ReceiversThatNeedNothingComeFirst) {
  const std::vector<std::string> names = {"WinLirc", "Studio307", "HID remote", "Phone"};
  EXPECT_EQ(GuideReceiverOrder(names, ""), (std::vector<size_t>{2, 0, 1, 3}));
  EXPECT_EQ(GuideReceiverOrder(names, "Phone"), (std::vector<size_t>{2, 3, 0, 1}));
  EXPECT_EQ(GuideReceiverOrder(names, "hid REMOTE"), (std::vector<size_t>{2, 0, 1, 3}));
  EXPECT_TRUE(GuideReceiverOrder({}, "").empty());
}

TEST(GuideSteps, MenuButtonsAreLearnedOnePressARoleEachSkippable) {
  MenuButtonLearning learning(MenuButtons{-1, -1, -1, -1, 9});
  EXPECT_EQ(learning.Asked(), 0u);
  EXPECT_FALSE(learning.Press(-1)) << "a button the receiver does not list";
  EXPECT_TRUE(learning.Press(4));  // up
  EXPECT_FALSE(learning.Press(4)) << "up has it already";
  EXPECT_EQ(learning.Asked(), 1u);
  learning.Skip();                 // down
  EXPECT_TRUE(learning.Press(7));  // select
  EXPECT_FALSE(learning.Done());
  EXPECT_TRUE(learning.Press(2));  // hide/show
  EXPECT_TRUE(learning.Done());
  EXPECT_FALSE(learning.Press(3));
  learning.Skip();
  EXPECT_EQ(learning.Buttons(), (MenuButtons{4, -1, 7, 2, 9})) << "Show keys keeps what it had";
}

}  // namespace
