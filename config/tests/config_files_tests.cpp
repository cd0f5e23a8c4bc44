// The configuration files on disk: the INI helpers, the menu file and the
// value encodings, with real files in a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "config/api_text.h"
#include "config/file_encoding.h"
#include "config/settings_location.h"
#include "config/settings_root.h"
#include "config/value_encodings.h"
#include "testsupport/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr char kMenu[] = "Drivers\\Remote\\DuMenu.ini";
constexpr char kMediaPlayer[] =
    "[Media player]\r\n"
    "ExeFileName=C:\\Programs\\Player\\player.exe\r\n"
    "Visible=1\r\n"
    "0=32\r\n"
    "5=17,70\r\n";

class ConfigFiles : public testing::Test {
 protected:
  void SetUp() override {
    root_ = SettingsRoot(dir_.WithSeparator());
    fs::create_directories(dir_.Path() / "Drivers" / "Remote");
  }
  void WriteMenu(const std::string& text) const { dir_.WriteFile(MenuRelative(), text); }
  std::string Menu() const { return dir_.ReadFile(MenuRelative()); }
  static std::string MenuRelative() { return "Drivers/Remote/DuMenu.ini"; }
  std::vector<std::string> FilesInMenuFolder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_.Path() / "Drivers" / "Remote")) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  TempDir dir_;
  SettingsRoot root_;
};

TEST_F(ConfigFiles, FullPathJoinsTheRootWithThisSystemsSeparator) {
  const char sep = static_cast<char>(fs::path::preferred_separator);
  EXPECT_EQ(root_.FullPath(kMenu), dir_.WithSeparator() + "Drivers" + sep + "Remote" + sep + "DuMenu.ini");
  EXPECT_EQ(root_.Folder(), dir_.WithSeparator());
}

TEST_F(ConfigFiles, MenuExampleReadsAndRoundTrips) {
  WriteMenu(kMediaPlayer);
  EXPECT_EQ(root_.ReadVisibleMenuEntries(kMenu), Names{"Media player"});
  EXPECT_EQ(root_.ReadString(kMenu, "media player", "ExeFileName", ""), "C:\\Programs\\Player\\player.exe");
  EXPECT_TRUE(root_.ReadBool(kMenu, "Media player", "Visible"));

  std::vector<std::string> table(36);
  std::vector<int32_t> codes(36);
  for (int32_t i = 0; i < 36; ++i) codes[static_cast<size_t>(i)] = i;
  root_.LoadHotKeysByIndex(kMenu, "Media player", table, codes);
  std::vector<std::string> expected(36);
  expected[0] = "32";
  expected[5] = "17,70";
  EXPECT_EQ(table, expected);
  EXPECT_EQ(ParseKeyList(table[5]), (std::vector<int32_t>{17, 70}));

  root_.SaveHotKeys(kMenu, "Media player", table);
  EXPECT_EQ(Menu(), kMediaPlayer);

  // Built from nothing through the operations, it is the same file.
  fs::remove(root_.FullPath(kMenu));
  ASSERT_TRUE(root_.CreateMenuEntry(kMenu, "Media player", "C:\\Programs\\Player\\player.exe"));
  root_.WriteBool(kMenu, "Media player", "Visible", true);
  root_.SaveHotKeys(kMenu, "Media player", table);
  EXPECT_EQ(Menu(), kMediaPlayer);
  EXPECT_EQ(FilesInMenuFolder(), Names{"DuMenu.ini"});  // no temporary file left behind
}

TEST_F(ConfigFiles, MissingFileReadsAsDefaults) {
  EXPECT_EQ(root_.ReadString(kGlobalPreferencesFile, "Localization", "Language", "English"), "English");
  EXPECT_TRUE(root_.ReadBool(kMenu, "x", "Visible"));
  EXPECT_EQ(root_.ReadInt(kGlobalPreferencesFile, "Others", "DuSpeed"), std::nullopt);
  EXPECT_TRUE(root_.ReadAllMenuEntries(kMenu).empty());
  std::vector<std::string> table(4, "kept");
  root_.LoadHotKeysByIndex(kMenu, "x", table, {0, 1, 2, 3});
  EXPECT_EQ(table, std::vector<std::string>(4, "kept"));
  root_.DeleteKey(kMenu, "x", "0");  // nothing to delete: no error, no file
  root_.EraseMenuEntry(kMenu, "x");
  EXPECT_FALSE(fs::exists(root_.FullPath(kMenu)));
}

TEST_F(ConfigFiles, VisibleDecidesWhichEntriesTheMenuShows) {
  WriteMenu(
      "[zero]\nVisible=0\n[hex zero]\nVisible=0x0\n[one]\nVisible=1\n[missing]\nExeFileName=a\n"
      "[not a number]\nVisible=yes\n[hex]\nVisible=0x10\n[empty]\nVisible=\n[minus]\nVisible=-1\n");
  EXPECT_EQ(root_.ReadAllMenuEntries(kMenu),
            (Names{"zero", "hex zero", "one", "missing", "not a number", "hex", "empty", "minus"}));
  EXPECT_EQ(root_.ReadVisibleMenuEntries(kMenu), (Names{"one", "missing", "not a number", "hex", "empty", "minus"}));
}

TEST_F(ConfigFiles, IntegersReadStrictly) {
  dir_.WriteFile(kGlobalPreferencesFile,
                 "[Others]\nDuSpeed=70\nMenuLabelsCount= -3 \nBad=7x\nEmpty=\n"
                 "[ColorScheme]\nBackground=-2147483633\n");
  EXPECT_EQ(root_.ReadInt(kGlobalPreferencesFile, "Others", "DuSpeed"), 70);
  EXPECT_EQ(root_.ReadInt(kGlobalPreferencesFile, "Others", "MenuLabelsCount"), -3);
  EXPECT_EQ(root_.ReadInt(kGlobalPreferencesFile, "Others", "Bad"), std::nullopt);
  EXPECT_EQ(root_.ReadInt(kGlobalPreferencesFile, "Others", "Empty"), std::nullopt);
  const auto colour = root_.ReadInt(kGlobalPreferencesFile, "ColorScheme", "Background");
  ASSERT_TRUE(colour);
  EXPECT_TRUE(IsSystemColour(*colour));
  EXPECT_EQ(SystemColourIndex(*colour), 15);
  EXPECT_EQ(SystemColour(15), -2147483633);
  EXPECT_FALSE(IsSystemColour(0xF0FBFF));
  EXPECT_FALSE(IsSystemColour(kColourNone));
  EXPECT_FALSE(IsSystemColour(kColourDefault));

  root_.WriteInt(kGlobalPreferencesFile, "ColorScheme", "Background", SystemColour(15));
  EXPECT_EQ(root_.ReadString(kGlobalPreferencesFile, "ColorScheme", "Background", ""), "-2147483633");
}

TEST_F(ConfigFiles, NewEntryStandsLastAndHidden) {
  WriteMenu(kMediaPlayer);
  ASSERT_TRUE(root_.CreateMenuEntry(kMenu, "Viewer", "C:\\v.exe"));
  EXPECT_EQ(Menu(), std::string(kMediaPlayer) + "[Viewer]\r\nExeFileName=C:\\v.exe\r\nVisible=0\r\n");
  EXPECT_EQ(root_.ReadAllMenuEntries(kMenu), (Names{"Media player", "Viewer"}));
  EXPECT_EQ(root_.ReadVisibleMenuEntries(kMenu), Names{"Media player"});

  const std::string before = Menu();
  EXPECT_FALSE(root_.CreateMenuEntry(kMenu, "MEDIA PLAYER", "C:\\other.exe"));
  EXPECT_FALSE(root_.CreateMenuEntry(kMenu, "  viewer ", "C:\\other.exe"));
  EXPECT_EQ(Menu(), before);

  // A header with no key left is no entry: the name can be used again.
  WriteMenu("[Gone]\r\n[Media player]\r\nVisible=1\r\n");
  EXPECT_TRUE(root_.CreateMenuEntry(kMenu, "gone", "g.exe"));
  EXPECT_EQ(Menu(), "[Media player]\r\nVisible=1\r\n[gone]\r\nExeFileName=g.exe\r\nVisible=0\r\n");

  // Neither may a second header of the name, hidden behind the first, nor
  // its old keys: the new entry has only its own.
  WriteMenu("[Gone]\r\nno value\r\n[Media player]\r\nVisible=1\r\n[GONE]\r\n1=Ctrl+Q\r\n");
  EXPECT_TRUE(root_.CreateMenuEntry(kMenu, "gone", "g.exe"));
  EXPECT_EQ(Menu(), "[Media player]\r\nVisible=1\r\n[gone]\r\nExeFileName=g.exe\r\nVisible=0\r\n");
}

TEST_F(ConfigFiles, EntryNamesThatCannotBeSectionNamesAreRefused) {
  WriteMenu(kMediaPlayer);
  for (const char* name : {"", "   ", "a]b", "Two\r\nlines", "line\nbreak", "]"}) {
    try {
      root_.CreateMenuEntry(kMenu, name, "x.exe");
      ADD_FAILURE() << "accepted '" << name << "'";
    } catch (const UserError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("'" + std::string(name) + "' cannot be", 0), 0u) << error.what();
    }
  }
  EXPECT_EQ(Menu(), kMediaPlayer);
}

TEST_F(ConfigFiles, EditingAnEntryKeepsItsPlaceAndItsTick) {
  WriteMenu(std::string(kMediaPlayer) + "[Viewer]\r\nExeFileName=v.exe\r\nVisible=0\r\n");
  std::vector<std::string> table(36);
  root_.LoadHotKeysByIndex(kMenu, "Media player", table, std::vector<int32_t>(36, 0));
  ASSERT_TRUE(root_.ReplaceMenuEntry(kMenu, "MEDIA player", "Player", "p.exe", table));
  EXPECT_EQ(Menu(),
            "[Player]\r\nExeFileName=p.exe\r\nVisible=1\r\n0=32\r\n5=17,70\r\n"
            "[Viewer]\r\nExeFileName=v.exe\r\nVisible=0\r\n");

  // Its own name in another case, and the hot keys shown (not those
  // stored): a cleared one goes, a new one comes.
  table.assign(36, "");
  table[2] = "65";
  ASSERT_TRUE(root_.ReplaceMenuEntry(kMenu, "Player", "PLAYER", "q.exe", table));
  EXPECT_EQ(Menu(),
            "[PLAYER]\r\nExeFileName=q.exe\r\nVisible=1\r\n2=65\r\n"
            "[Viewer]\r\nExeFileName=v.exe\r\nVisible=0\r\n");

  // A hidden entry stays hidden; an empty header of the new name goes, so
  // that the renamed entry is the one read under it.
  WriteMenu("[Radio]\r\n[Player]\r\nExeFileName=p.exe\r\nVisible=0\r\n[Viewer]\r\nExeFileName=v.exe\r\n");
  ASSERT_TRUE(root_.ReplaceMenuEntry(kMenu, "Player", "Radio", "r.exe", {"", "13"}));
  EXPECT_EQ(Menu(), "[Radio]\r\nExeFileName=r.exe\r\nVisible=0\r\n1=13\r\n[Viewer]\r\nExeFileName=v.exe\r\n");

  // An entry a hand edit took away meanwhile is made anew, last.
  ASSERT_TRUE(root_.ReplaceMenuEntry(kMenu, "Gone", "Back", "b.exe", {"8"}));
  EXPECT_EQ(root_.ReadAllMenuEntries(kMenu), (Names{"Radio", "Viewer", "Back"}));
  EXPECT_EQ(root_.ReadString(kMenu, "Back", "0", ""), "8");

  // Keys the dialog does not show stay as they were: an entry that turned
  // the keys for all programs off keeps them off.
  WriteMenu("[Player]\r\nExeFileName=p.exe\r\nVisible=1\r\nAllPrograms=0\r\n0=32\r\n");
  ASSERT_TRUE(root_.ReplaceMenuEntry(kMenu, "Player", "Music", "m.exe", {"65"}));
  EXPECT_EQ(Menu(), "[Music]\r\nExeFileName=m.exe\r\nVisible=1\r\nAllPrograms=0\r\n0=65\r\n");
}

// The long press's lists go along with an edit: the lists shown are
// written (unsaved changes included: a cleared one goes, a new one comes),
// and an edit that shows none leaves the entry its own.
TEST_F(ConfigFiles, EditingAnEntryTakesItsHeldKeysAlong) {
  WriteMenu("[Player]\r\nExeFileName=p.exe\r\nVisible=1\r\n5=32\r\n5L=17,80\r\n2L=65\r\n");
  const std::vector<int32_t> codes(36, 0);
  std::vector<std::string> table(36);
  std::vector<std::string> held(36);
  root_.LoadHotKeysByIndex(kMenu, "Player", table, codes);
  root_.LoadHotKeysByIndex(kMenu, "Player", held, codes, HotKeyList::Held);
  ASSERT_EQ(held[5], "17,80");
  held[2] = "";
  held[7] = "66";
  ASSERT_TRUE(root_.ReplaceMenuEntry(kMenu, "Player", "Music", "m.exe", table, held));
  EXPECT_EQ(Menu(), "[Music]\r\nExeFileName=m.exe\r\nVisible=1\r\n5=32\r\n5L=17,80\r\n7L=66\r\n");

  ASSERT_TRUE(root_.ReplaceMenuEntry(kMenu, "Music", "Radio", "r.exe", table));
  EXPECT_EQ(Menu(), "[Radio]\r\nExeFileName=r.exe\r\nVisible=1\r\n5=32\r\n5L=17,80\r\n7L=66\r\n");

  // A held list that could not be stored refuses the edit before the file
  // is touched.
  held[3] = "1\n2";
  EXPECT_THROW(root_.ReplaceMenuEntry(kMenu, "Radio", "Player", "p.exe", table, held), UserError);
  EXPECT_EQ(root_.ReadAllMenuEntries(kMenu), (Names{"Radio"}));
}

// Move up and Move down swap an entry with its neighbour, keys, comments and
// all, in one write; at either end nothing is written.
TEST_F(ConfigFiles, EntriesMoveUpAndDownWithEverythingTheyHold) {
  const std::string player = "[Player]\r\nExeFileName=p.exe\r\n; mine\r\n3=17,67\r\n\r\n";
  const std::string viewer = "[Viewer]\r\nExeFileName=v.exe\r\nVisible=0\r\n";
  const std::string radio = "[Radio]\r\nExeFileName=r.exe";  // the last line without its line end
  WriteMenu(player + viewer + radio);
  EXPECT_FALSE(root_.MoveMenuEntryUp(kMenu, "Player"));
  EXPECT_FALSE(root_.MoveMenuEntryDown(kMenu, "Radio"));
  EXPECT_FALSE(root_.MoveMenuEntryDown(kMenu, "Nothing"));
  EXPECT_EQ(Menu(), player + viewer + radio);
  ASSERT_TRUE(root_.MoveMenuEntryDown(kMenu, "player"));
  EXPECT_EQ(Menu(), viewer + player + radio);
  ASSERT_TRUE(root_.MoveMenuEntryUp(kMenu, "Radio"));
  EXPECT_EQ(Menu(), viewer + radio + "\r\n" + player);
  ASSERT_TRUE(root_.MoveMenuEntryUp(kMenu, "Radio"));
  EXPECT_EQ(root_.ReadAllMenuEntries(kMenu), (Names{"Radio", "Viewer", "Player"}));
  EXPECT_EQ(root_.ReadString(kMenu, "Player", "3", ""), "17,67");
  EXPECT_FALSE(root_.ReadBool(kMenu, "Viewer", "Visible"));
}

// A root that keeps nothing reads its files as any other and answers every
// change as it would, but leaves the files and the folder as they were, and
// a change it cannot store is still refused.
TEST_F(ConfigFiles, ARootThatKeepsNothingAnswersChangesAndWritesNothing) {
  const std::string menu = "[Player]\r\nExeFileName=p.exe\r\n3=17,67\r\n[Viewer]\r\nExeFileName=v.exe\r\n";
  WriteMenu(menu);
  const SettingsRoot root = SettingsRoot::KeepingNothing(dir_.WithSeparator());
  EXPECT_FALSE(root.KeepsChanges());
  EXPECT_EQ(root.ReadString(kMenu, "Player", "3", ""), "17,67");

  root.WriteString(kMenu, "Player", "4", "13");
  root.WriteInt("Preferences.ini", "Others", "LongPressMs", 500);
  root.DeleteKey(kMenu, "Player", "3");
  EXPECT_TRUE(root.CreateMenuEntry(kMenu, "Radio", "r.exe"));
  EXPECT_FALSE(root.CreateMenuEntry(kMenu, "player", "q.exe")) << "an existing entry is refused as ever";
  EXPECT_TRUE(root.ReplaceMenuEntry(kMenu, "Player", "Music", "m.exe", {"", "", "", "65"}));
  EXPECT_FALSE(root.ReplaceMenuEntry(kMenu, "Player", "Viewer", "v.exe", {}));
  EXPECT_TRUE(root.MoveMenuEntryDown(kMenu, "Player"));
  EXPECT_FALSE(root.MoveMenuEntryDown(kMenu, "Viewer"));
  EXPECT_TRUE(root.AddVisibleMenuEntries(kMenu, {{"Photos", "ph.exe"}}));
  root.SaveHotKeys(kMenu, "Viewer", {"", "32"});
  root.EraseMenuEntry(kMenu, "Viewer");
  EXPECT_THROW(root.CreateMenuEntry(kMenu, "Bad]Name", "b.exe"), UserError);

  EXPECT_EQ(Menu(), menu);
  EXPECT_EQ(FilesInMenuFolder(), std::vector<std::string>{"DuMenu.ini"});
  EXPECT_FALSE(fs::exists(dir_.Path() / "Preferences.ini"));
}

// An edit is refused only for the name of another entry: names compare
// without regard to case, and blanks around a name are not part of it.
TEST_F(ConfigFiles, AnEditIsRefusedOnlyForTheNameOfAnotherEntry) {
  const std::string file =
      "[Player]\r\nExeFileName=p.exe\r\nVisible=1\r\n"
      "[Viewer]\r\nExeFileName=v.exe\r\nVisible=1\r\n"
      "[Radio]\r\nExeFileName=r.exe\r\nVisible=1\r\n";
  struct Case {
    const char* from;
    const char* to;
    bool another;
  };
  const Case cases[] = {
      {"Player", "Viewer", true},   // another entry
      {"Player", "VIEWER", true},   // in another case too
      {"Player", "player", false},  // its own name in another case
      {"Player", "Player", false},  // unchanged
      {"Player", "Games", false},   // a new name
      {"Player", " Radio ", true},  // the file drops the blanks around a name
      {" Player", "player ", false},
  };
  for (const Case& c : cases) {
    WriteMenu(file);
    EXPECT_EQ(root_.ReplaceMenuEntry(kMenu, c.from, c.to, "n.exe", {}), !c.another) << c.from << " -> " << c.to;
    if (c.another) {
      EXPECT_EQ(Menu(), file) << c.from << " -> " << c.to;
    } else {
      EXPECT_EQ(root_.ReadAllMenuEntries(kMenu).size(), 3u) << c.from << " -> " << c.to;
      EXPECT_EQ(root_.ReadString(kMenu, c.to, "ExeFileName", ""), "n.exe") << c.from << " -> " << c.to;
    }
  }
}

// A refused edit writes nothing: the entry keeps its place, its program and
// every hot key, byte for byte.
TEST_F(ConfigFiles, ARefusedEditLeavesTheEntryAsItWas) {
  const std::string file = std::string(kMediaPlayer) + "[Viewer]\r\nExeFileName=v.exe\r\nVisible=1\r\n";
  const std::vector<std::string> table(36, "");
  struct Case {
    const char* newName;
    const char* exePath;
    bool duplicate;  // refused as another entry's name, else by an error
  };
  const Case cases[] = {
      {"Player [HD]", "p.exe", false},  {"   ", "p.exe", false},         {"", "p.exe", false},
      {"Two\r\nlines", "p.exe", false}, {"Player", "two\nlines", false}, {"VIEWER", "p.exe", true},
      {" viewer ", "p.exe", true},
  };
  for (const Case& c : cases) {
    WriteMenu(file);
    bool replaced = true;
    bool threw = false;
    try {
      replaced = root_.ReplaceMenuEntry(kMenu, "Media player", c.newName, c.exePath, table);
    } catch (const UserError&) {
      threw = true;
    }
    EXPECT_EQ(threw, !c.duplicate) << c.newName;
    EXPECT_FALSE(replaced && !threw) << c.newName;
    EXPECT_EQ(Menu(), file) << c.newName;
  }
  // A hot key that could not be read back as written refuses the edit too.
  std::vector<std::string> broken(36, "");
  broken[3] = "17\r\n65";
  EXPECT_THROW(root_.ReplaceMenuEntry(kMenu, "Media player", "Player", "p.exe", broken), UserError);
  EXPECT_EQ(Menu(), file);
}

// Entries taken over from elsewhere (the Start menu) come in one batch:
// appended in order and shown, or, for any name that is taken or cannot be
// stored, not one of them.
TEST_F(ConfigFiles, ABatchOfEntriesIsAddedShownInOneWriteOrNotAtAll) {
  using Batch = std::vector<SettingsRoot::NewEntry>;
  WriteMenu(kMediaPlayer);
  ASSERT_TRUE(root_.AddVisibleMenuEntries(kMenu, {{"Viewer", "C:\\v.exe"}, {"Radio", "C:\\r.exe"}}));
  EXPECT_EQ(Menu(), std::string(kMediaPlayer) + "[Viewer]\r\nExeFileName=C:\\v.exe\r\nVisible=1\r\n" +
                        "[Radio]\r\nExeFileName=C:\\r.exe\r\nVisible=1\r\n");
  EXPECT_EQ(root_.ReadVisibleMenuEntries(kMenu), (Names{"Media player", "Viewer", "Radio"}));
  // New entries with the keys they start with; empty slots write nothing.
  ASSERT_TRUE(root_.AddVisibleMenuEntries(kMenu, {{"Games", "g.exe", {"", "38", "", "13"}}}));
  EXPECT_EQ(Menu().substr(Menu().find("[Games]")), "[Games]\r\nExeFileName=g.exe\r\nVisible=1\r\n1=38\r\n3=13\r\n");

  struct Case {
    Batch batch;
    bool duplicate;  // refused as a taken name, else by an error
  };
  const Case cases[] = {
      {{{"New", "n.exe"}, {"MEDIA PLAYER", "m.exe"}}, true},
      {{{"New", "n.exe"}, {" new ", "m.exe"}}, true},
      {{{"New", "n.exe"}, {"Player [HD]", "m.exe"}}, false},
      {{{"New", "n.exe"}, {"   ", "m.exe"}}, false},
      {{{"New", "two\nlines"}, {"Other", "m.exe"}}, false},
      {{{"New", "n.exe"}, {"Other", "m.exe", {"17\r\n65"}}}, false},
  };
  const std::string before = Menu();
  for (const Case& c : cases) {
    bool added = true;
    bool threw = false;
    try {
      added = root_.AddVisibleMenuEntries(kMenu, c.batch);
    } catch (const UserError&) {
      threw = true;
    }
    EXPECT_EQ(threw, !c.duplicate) << c.batch[1].Name;
    EXPECT_FALSE(added && !threw) << c.batch[1].Name;
    EXPECT_EQ(Menu(), before) << c.batch[1].Name;
  }
  EXPECT_FALSE(root_.AddVisibleMenuEntries(kMenu, Batch{})) << "nothing to add writes nothing";
  EXPECT_EQ(Menu(), before);
}

TEST_F(ConfigFiles, LoadHotKeysByIndexAndByCode) {
  WriteMenu(
      "[e]\nExeFileName=e.exe\nVisible=1\n0=10\n1=11\n2=12\n3=\n4=14\n-1=bad\nx=bad\n05=15\n"
      "40=out of range\n");
  // Button i sends code codes[i]: a permutation with one code out of range.
  const std::vector<int32_t> codes = {2, 0, 1, 7, 3, 4};
  std::vector<std::string> byIndex(6, "old");
  root_.LoadHotKeysByIndex(kMenu, "E", byIndex, codes);
  EXPECT_EQ(byIndex, (std::vector<std::string>{"10", "11", "12", "", "14", "15"}));

  std::vector<std::string> byCode(6, "old");
  root_.LoadHotKeysByCode(kMenu, "e", byCode, codes);
  // index 0 -> code 2, 1 -> 0, 2 -> 1, 3 -> 7 (skipped), 4 -> 3, 5 -> 4
  EXPECT_EQ(byCode, (std::vector<std::string>{"11", "12", "10", "14", "15", "old"}));
}

// A long press's keys stand beside a press's as "<index>L": each list reads
// and writes only its own keys, and saving one keeps the other.
TEST_F(ConfigFiles, HeldKeyListsStandBesideThePressLists) {
  WriteMenu("[e]\r\nExeFileName=e.exe\r\nVisible=1\r\n5=32\r\n5L=17,80\r\n2l=13\r\n05L=9\r\nL=1\r\n7LL=2\r\n");
  const std::vector<int32_t> codes = {0, 1, 2, 3, 4, 5};
  std::vector<std::string> press(6), held(6);
  root_.LoadHotKeysByIndex(kMenu, "e", press, codes);
  root_.LoadHotKeysByIndex(kMenu, "e", held, codes, HotKeyList::Held);
  EXPECT_EQ(press, (std::vector<std::string>{"", "", "", "", "", "32"}));
  EXPECT_EQ(held[2], "13") << "key names compare without regard to case";
  EXPECT_EQ(held[5], "9") << "as with a press's keys, a later spelling of the slot wins";
  EXPECT_EQ(held[0] + held[1] + held[3] + held[4], "");

  held = std::vector<std::string>(6);
  held[1] = "18,115";
  root_.SaveHotKeys(kMenu, "e", held, HotKeyList::Held);
  EXPECT_EQ(Menu(), "[e]\r\nExeFileName=e.exe\r\nVisible=1\r\n5=32\r\nL=1\r\n7LL=2\r\n1L=18,115\r\n");
  press = std::vector<std::string>(6);
  press[0] = "27";
  root_.SaveHotKeys(kMenu, "e", press);
  EXPECT_EQ(Menu(), "[e]\r\nExeFileName=e.exe\r\nVisible=1\r\nL=1\r\n7LL=2\r\n1L=18,115\r\n0=27\r\n");
}

TEST_F(ConfigFiles, SaveHotKeysKeepsKeysBeyondTheTable) {
  WriteMenu("[e]\r\nExeFileName=e.exe\r\nVisible=1\r\n0=10\r\n40=17,65\r\n3=13\r\n3=dup\r\nz=1\r\n");
  std::vector<std::string> table(36);
  table[1] = "18,115";
  root_.SaveHotKeys(kMenu, "e", table);
  EXPECT_EQ(Menu(), "[e]\r\nExeFileName=e.exe\r\nVisible=1\r\n40=17,65\r\nz=1\r\n1=18,115\r\n");
  std::vector<std::string> wide(41);
  root_.LoadHotKeysByIndex(kMenu, "e", wide, std::vector<int32_t>(41, 0));
  EXPECT_EQ(wide[40], "17,65");
}

// LoadHotKeysByIndex reads "05", "+5" and " 5" as slot 5 too: saving deletes or
// replaces every such spelling, so a cleared hot key stays cleared.
TEST_F(ConfigFiles, SaveHotKeysRemovesEverySpellingOfASlot) {
  WriteMenu(
      "[e]\r\nExeFileName=e.exe\r\nVisible=1\r\n05=17,70\r\n+5=9\r\n5=13\r\n+3=32\r\n003=33\r\n"
      "40=17,65\r\n040=18\r\nname=x\r\n");
  std::vector<std::string> table(36);
  root_.LoadHotKeysByIndex(kMenu, "e", table, std::vector<int32_t>(36, 0));
  ASSERT_EQ(table[5], "13");
  ASSERT_EQ(table[3], "33");
  table[5].clear();
  table[3] = "39";
  root_.SaveHotKeys(kMenu, "e", table);
  EXPECT_EQ(Menu(), "[e]\r\nExeFileName=e.exe\r\nVisible=1\r\n40=17,65\r\n040=18\r\nname=x\r\n3=39\r\n");
  std::vector<std::string> again(36);
  root_.LoadHotKeysByIndex(kMenu, "e", again, std::vector<int32_t>(36, 0));
  EXPECT_EQ(again[5], "");
  EXPECT_EQ(again[3], "39");
}

// A file that exists but cannot be read is never taken for an empty one:
// writing to it would replace it with one key.
TEST_F(ConfigFiles, AFileThatCannotBeReadIsNotWrittenOver) {
  // A folder of that name: it exists, and reading it fails.
  fs::create_directories(root_.FullPath(kMenu));
  EXPECT_TRUE(root_.ReadAllMenuEntries(kMenu).empty());
  try {
    root_.WriteBool(kMenu, "e", "Visible", true);
    ADD_FAILURE() << "no error";
  } catch (const UserError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + root_.FullPath(kMenu));
  }
  EXPECT_THROW(root_.CreateMenuEntry(kMenu, "e", "e.exe"), UserError);
  EXPECT_THROW(root_.SaveHotKeys(kMenu, "e", {"17"}), UserError);
  EXPECT_TRUE(fs::is_directory(root_.FullPath(kMenu)));
  EXPECT_TRUE(fs::is_empty(root_.FullPath(kMenu)));
}

TEST_F(ConfigFiles, ALeftoverTemporaryFileIsGoneAfterTheNextWrite) {
  WriteMenu(kMediaPlayer);
  dir_.WriteFile(MenuRelative() + ".kestrum-new", "half a file from a crash");
  root_.WriteBool(kMenu, "Media player", "Visible", false);
  EXPECT_EQ(FilesInMenuFolder(), Names{"DuMenu.ini"});
  EXPECT_FALSE(root_.ReadBool(kMenu, "Media player", "Visible"));
}

// Files with a byte-order mark stay in their encoding, and the lines that a
// write does not touch keep every byte, also characters that the API's own
// text (the ANSI code page on Windows) cannot hold.
TEST_F(ConfigFiles, UnicodeFilesAreWrittenBackInTheirOwnEncoding) {
  // In UTF-8: "Café", "Видео" and a character beyond the 16-bit plane.
  const std::string cafe = "Caf\xC3\xA9";
  const std::string video = "\xD0\x92\xD0\xB8\xD0\xB4\xD0\xB5\xD0\xBE";
  const std::string clef = "\xF0\x9D\x84\x9E";
  const std::string text = "; " + video + "\r\n[" + cafe + "]\r\nExeFileName=C:\\" + cafe + ".exe\r\nVisible=1\r\n" +
                           "note=" + clef + video + "\r\n";
  const std::string apiCafe = Utf8ToApiText(cafe);
  for (FileEncoding encoding : {FileEncoding::kUtf16Le, FileEncoding::kUtf16Be, FileEncoding::kUtf8}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    WriteMenu(EncodeFile(encoding, text));
    EXPECT_EQ(root_.ReadVisibleMenuEntries(kMenu), Names{apiCafe});
    EXPECT_EQ(root_.ReadString(kMenu, apiCafe, "ExeFileName", ""), "C:\\" + apiCafe + ".exe");
    root_.WriteBool(kMenu, apiCafe, "Visible", false);
    ASSERT_TRUE(root_.CreateMenuEntry(kMenu, "Player", "p.exe"));
    EXPECT_EQ(Menu(), EncodeFile(encoding, "; " + video + "\r\n[" + cafe + "]\r\nExeFileName=C:\\" + cafe +
                                               ".exe\r\nVisible=0\r\nnote=" + clef + video +
                                               "\r\n[Player]\r\nExeFileName=p.exe\r\nVisible=0\r\n"));
  }
}

TEST_F(ConfigFiles, AUnicodeFileThatWouldNotComeBackWholeIsNotWritten) {
  // UTF-16 with a stray last byte.
  const std::string odd = EncodeFile(FileEncoding::kUtf16Le, "[e]\r\nVisible=1\r\n") + "x";
  WriteMenu(odd);
  EXPECT_TRUE(root_.ReadBool(kMenu, "e", "Visible"));
  EXPECT_THROW(root_.WriteBool(kMenu, "e", "Visible", false), UserError);
  EXPECT_EQ(Menu(), odd);
}

TEST(FileEncoding, EveryUtf16FileDecodesAndEncodesBackToItsBytes) {
  const std::string cases[] = {
      std::string("\xFF\xFE", 2),
      std::string("\xFF\xFEk\0=\0v\0", 8),
      std::string("\xFF\xFE\x00\xD8\x41\x00", 6),          // a lone high surrogate
      std::string("\xFF\xFE\x00\xDC\x00\xD8", 6),          // a low one, then a high one at the end
      std::string("\xFE\xFF\xD8\x34\xDD\x1E\x00\x0A", 8),  // big-endian, a pair
  };
  for (const std::string& bytes : cases) {
    const DecodedFile decoded = DecodeFile(bytes);
    EXPECT_TRUE(decoded.Faithful);
    EXPECT_EQ(EncodeFile(decoded.Encoding, decoded.Text), bytes);
  }
  EXPECT_EQ(DecodeFile("plain [ansi]\xE9").Encoding, FileEncoding::kAnsi);
  EXPECT_EQ(DecodeFile("plain [ansi]\xE9").Text, "plain [ansi]\xE9");
  EXPECT_EQ(DecodeFile("\xEF\xBB\xBF[s]").Text, "[s]");
}

TEST_F(ConfigFiles, DamagedFileStillReadsAndWritesKeepItsOtherLines) {
  const std::string huge(100000, 'h');
  const std::string damaged = std::string("garbage \x01\x02 line\n[e]\nExeFileName=a\0b.exe\n", 40) +
                              "hugeline=" + huge + "\n= no name\n[broken\nVisible=0\nlast=no end";
  WriteMenu(damaged);
  EXPECT_EQ(root_.ReadAllMenuEntries(kMenu), Names{"e"});
  EXPECT_EQ(root_.ReadString(kMenu, "e", "ExeFileName", ""), "a");
  EXPECT_EQ(root_.ReadString(kMenu, "e", "hugeline", ""), huge.substr(0, 2047));
  EXPECT_EQ(root_.ReadString(kMenu, "e", "last", ""), "no end");
  EXPECT_FALSE(root_.ReadBool(kMenu, "e", "Visible"));

  root_.WriteBool(kMenu, "e", "Visible", true);
  root_.WriteString(kMenu, "e", "added", "x");
  const std::string expected = std::string("garbage \x01\x02 line\n[e]\nExeFileName=a\0b.exe\n", 40) +
                               "hugeline=" + huge + "\n= no name\n[broken\nVisible=1\n" + "last=no end\r\nadded=x\r\n";
  EXPECT_EQ(Menu(), expected);
}

TEST_F(ConfigFiles, FailedWritesThrowAndLeaveNothingBehind) {
  const std::string missingFolder = "Drivers\\Not there\\DuMenu.ini";
  try {
    root_.WriteString(missingFolder, "s", "k", "v");
    ADD_FAILURE() << "no error";
  } catch (const UserError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to write to " + root_.FullPath(missingFolder));
  }
  EXPECT_THROW(root_.CreateMenuEntry(missingFolder, "e", "e.exe"), UserError);
  EXPECT_THROW(root_.SaveHotKeys(missingFolder, "e", {"17"}), UserError);
  EXPECT_FALSE(fs::exists(dir_.Path() / "Drivers" / "Not there"));

  // What could not be read back as written is refused, the file untouched.
  WriteMenu(kMediaPlayer);
  EXPECT_THROW(root_.WriteString(kMenu, "Media player", "ExeFileName", "a\r\n[Injected]"), UserError);
  EXPECT_THROW(root_.WriteString(kMenu, "Media player", "a=b", "x"), UserError);
  EXPECT_THROW(root_.SaveHotKeys(kMenu, "Media player", {"17\n0=18"}), UserError);
  EXPECT_EQ(Menu(), kMediaPlayer);
}

TEST(KeyList, ParsesTable) {
  struct Case {
    const char* text;
    std::vector<int32_t> codes;
  };
  const Case cases[] = {
      {"17,67", {17, 67}},
      {"17,", {17}},
      {"17,16,", {17, 16}},
      {"18,115", {18, 115}},
      {" 17, +65", {17, 65}},
      {"-1", {-1}},
      {"", {}},
      {"91,17,18,16,65", {91, 17, 18, 16, 65}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseKeyList(c.text), c.codes) << "'" << c.text << "'";
}

TEST(KeyList, NamesTheBadElement) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"17,,65", "'' is not a valid integer value"},      {",", "'' is not a valid integer value"},
      {"17,C", "'C' is not a valid integer value"},       {"17 ,65", "'17 ' is not a valid integer value"},
      {"0x11", "'0x11' is not a valid integer value"},    {"99999999999", "'99999999999' is not a valid integer value"},
      {"17,%s%n", "'%s%n' is not a valid integer value"},
  };
  for (const Case& c : cases) {
    try {
      ParseKeyList(c.text);
      ADD_FAILURE() << "accepted '" << c.text << "'";
    } catch (const UserError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(Boolean, ParsesTable) {
  struct Case {
    const char* text;
    std::optional<bool> value;
  };
  const Case cases[] = {
      {"1", true},           {"0", false},
      {"0x0", false},        {"0x1F", true},
      {"0XfF", true},        {"-1", true},
      {" 0", false},         {"2", true},
      {"", std::nullopt},    {"yes", std::nullopt},
      {"1x", std::nullopt},  {"0x", std::nullopt},
      {"0xG", std::nullopt}, {"0x100000000", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseIniBool(c.text), c.value) << "'" << c.text << "'";
}
}  // namespace

TEST(SettingsPlace, PortableOnlyWhereTheProgramFolderHoldsPreferencesAndTakesWrites) {
  struct Case {
    bool holdsPreferences;
    bool writable;
    bool userRootHoldsPreferences;
    bool portable;
    bool copy;
  };
  const Case cases[] = {
      // An unzipped copy on a stick, or a test rig: beside the program.
      {true, true, false, true, false},
      {true, true, true, true, false},
      // Installed: nothing beside the program, the user's root.
      {false, true, false, false, false},
      {false, false, false, false, false},
      {false, false, true, false, false},
      // An earlier version's settings in a folder the user cannot write:
      // copied once, while the user's root has none of its own.
      {true, false, false, false, true},
      {true, false, true, false, false},
  };
  for (const Case& c : cases) {
    const SettingsPlace place = ChooseSettingsPlace({c.holdsPreferences, c.writable}, c.userRootHoldsPreferences);
    EXPECT_EQ(place.Portable, c.portable) << c.holdsPreferences << c.writable << c.userRootHoldsPreferences;
    EXPECT_EQ(place.CopyEarlierSettings, c.copy) << c.holdsPreferences << c.writable << c.userRootHoldsPreferences;
  }
}

// The installer's marker makes a copy installed whatever its folder holds
// and whoever can write it: an elevated run of an upgraded installation
// (its folder writable for an administrator, an earlier version's
// Preferences.ini still in it) keeps to the user's root, and takes the
// earlier settings across once like any other user.
TEST(SettingsPlace, AnInstalledCopyIsNeverPortable) {
  struct Case {
    bool holdsPreferences;
    bool writable;
    bool userRootHoldsPreferences;
    bool copy;
  };
  const Case cases[] = {
      {true, true, false, true},
      {true, true, true, false},
      {true, false, false, true},
      {false, true, false, false},
  };
  for (const Case& c : cases) {
    const SettingsPlace place = ChooseSettingsPlace({c.holdsPreferences, c.writable, true}, c.userRootHoldsPreferences);
    EXPECT_FALSE(place.Portable) << c.holdsPreferences << c.writable << c.userRootHoldsPreferences;
    EXPECT_EQ(place.CopyEarlierSettings, c.copy) << c.holdsPreferences << c.writable << c.userRootHoldsPreferences;
  }
}

// The roaming folder, then the local one: the first that can be used and
// whose name the ANSI code page can spell.
TEST(SettingsPlace, TheUsersFolderFallsBackToTheLocalOneAndSaysSoOnce) {
  constexpr UserFolderProbe kGood{true, true, false}, kGoodWithSettings{true, true, true},
      kUnwritable{false, true, false}, kUnspellable{true, false, false};
  struct Case {
    const char* why;
    std::vector<UserFolderProbe> folders;
    int chosen;
    bool tellFallback;
    bool tellUnspellable;
  };
  const Case cases[] = {
      {"the roaming folder, as usual", {kGood, kGood}, 0, false, false},
      {"the roaming folder with settings", {kGoodWithSettings, kGood}, 0, false, false},
      {"roaming cannot be written: local, and the user is told", {kUnwritable, kGood}, 1, true, false},
      {"told once: local holds settings from an earlier start", {kUnwritable, kGoodWithSettings}, 1, false, false},
      {"roaming cannot be spelled, local can (redirected elsewhere)", {kUnspellable, kGood}, 1, true, false},
      {"neither can be spelled: one message", {kUnspellable, kUnspellable}, -1, false, true},
      {"one cannot be written, the other cannot be spelled", {kUnwritable, kUnspellable}, -1, false, true},
      {"neither can be written: nothing about names", {kUnwritable, kUnwritable}, -1, false, false},
      {"no folder at all", {}, -1, false, false},
  };
  for (const Case& c : cases) {
    const UserFolderChoice choice = ChooseUserFolder(c.folders);
    EXPECT_EQ(choice.Chosen, c.chosen) << c.why;
    EXPECT_EQ(choice.TellFallback, c.tellFallback) << c.why;
    EXPECT_EQ(choice.TellUnspellable, c.tellUnspellable) << c.why;
  }
}

TEST(SettingsPlace, EarlierSettingsFilesEndWithThePreferences) {
  EXPECT_EQ(EarlierSettingsFiles({}), Names{"Preferences.ini"});
  EXPECT_EQ(EarlierSettingsFiles({"WinLirc", "Vexlo TV"}),
            (Names{"Drivers\\WinLirc\\DuMenu.ini", "Drivers\\WinLirc\\Preferences.ini", "Drivers\\Vexlo TV\\DuMenu.ini",
                   "Drivers\\Vexlo TV\\Preferences.ini", "Preferences.ini"}));
}
