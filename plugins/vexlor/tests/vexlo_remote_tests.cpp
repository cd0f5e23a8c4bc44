/*
 * Checks the Vexlo remote's helpers without loading any library: how MapRemoteCode closes the
 * card's code gaps, how the 30-row button table is reached through it, and how
 * CardLibraryCandidates keeps only full paths. Each test walks a table of cases and names the
 * failing case in its message.
 */
#include <gtest/gtest.h>

#include "plugins/vexlor/vexlo_remote.h"

namespace {

// Worked cases: 26..28 drop by one (26 becomes 25) and 30 and 31 drop by two (31 becomes 29). 25,
// 29, codes beyond the table and negative codes pass unchanged, and only 255 gives nothing.
TEST(VexloRemote, CardCodesBecomeButtonCodes) {
  struct Case {
    int32_t card;
    std::optional<int32_t> posted;
  };
  // clang-format off
  const Case cases[] = {
      {0, 0},   {24, 24}, {26, 25}, {27, 26}, {28, 27}, {30, 28}, {31, 29},
      {25, 25}, {29, 29},  // the gaps stay: the same codes as 26 and 31 after them
      {32, 32}, {254, 254}, {-1, -1}, {256, 256}, {255, std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(MapRemoteCode(c.card), c.posted) << c.card;
}

// Maps every card code from 0 to 31 and counts the hits for each button. Buttons 25 and 29 are
// reached twice, once by themselves and once by 26 or 31. Every other button is reached once.
TEST(VexloRemote, EveryButtonIsReachedByItsCardCodes) {
  ASSERT_EQ(kVexloButtons.Count, 30);
  std::vector<int32_t> reached(30, 0);
  for (int32_t card = 0; card < 32; ++card) {
    const auto code = MapRemoteCode(card);
    ASSERT_TRUE(code && *code >= 0 && *code < 30) << card;
    ++reached[*code];
  }
  for (int32_t i = 0; i < 30; ++i) {
    EXPECT_EQ(ButtonOrder(kVexloButtons, i), i);
    EXPECT_EQ(reached[i], i == 25 || i == 29 ? 2 : 1) << kVexloButtons.Rows[i].Name;
  }
  EXPECT_STREQ(kVexloButtons.Rows[10].Name, "Recall");
  EXPECT_STREQ(kVexloButtons.Rows[17].Name, "TV/AV");
  EXPECT_STREQ(kVexloButtons.Rows[23].Name, "+100");
  EXPECT_STREQ(kVexloButtons.Rows[28].Name, "Chan -");
  EXPECT_STREQ(kVexloButtons.Rows[29].Name, "Vol -");
  // Codes outside the table on either side answer -1.
  EXPECT_EQ(ButtonOrder(kVexloButtons, 30), -1);
  EXPECT_EQ(ButtonOrder(kVexloButtons, -1), -1);
}

// An empty, relative or drive-relative installation prefix drops the Drivers candidate, and an
// empty plug-in folder drops the other one, so when nothing is known the list is empty.
TEST(VexloRemote, TheLibraryIsLookedForByFullPathsOnly) {
  struct Case {
    const char* what;
    const char* installPrefix;
    const char* pluginFolder;
    std::vector<std::string> candidates;
  };
  // clang-format off
  const Case cases[] = {
      {"the installation first, then beside the plug-in", "C:\\Kestrum\\", "D:\\Plugins\\",
       {"C:\\Kestrum\\Drivers\\VexloRC_API.dll", "D:\\Plugins\\VexloRC_API.dll"}},
      {"an installation on a share", "\\\\server\\Kestrum\\", "D:\\Plugins\\",
       {"\\\\server\\Kestrum\\Drivers\\VexloRC_API.dll", "D:\\Plugins\\VexloRC_API.dll"}},
      {"no installation: no Drivers folder under the current one", "", "D:\\Plugins\\",
       {"D:\\Plugins\\VexloRC_API.dll"}},
      {"a relative installation folder", "Kestrum\\", "D:\\Plugins\\", {"D:\\Plugins\\VexloRC_API.dll"}},
      {"an installation relative to the current drive", "\\Kestrum\\", "D:\\Plugins\\",
       {"D:\\Plugins\\VexloRC_API.dll"}},
      {"no plug-in folder", "C:\\Kestrum\\", "", {"C:\\Kestrum\\Drivers\\VexloRC_API.dll"}},
      {"nothing known: no bare name", "", "", {}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(CardLibraryCandidates(c.installPrefix, c.pluginFolder), c.candidates) << c.what;
}

}  // namespace
