// The choice of keys for a press: the entry of the program in front, the
// keys for all programs ("*") and AllPrograms=0, read from a real menu file.
#include <gtest/gtest.h>

#include "common/user_error.h"
#include "config/settings_root.h"
#include "host/launch/program_keys.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr char kMenu[] = "DuMenu.ini";
// Button index i posts code i, but for 3 and 7, which are swapped.
const std::vector<int32_t> kCodes{0, 1, 2, 7, 4, 5, 6, 3, 8, 9};

class ProgramKeysTest : public testing::Test {
 protected:
  KeyMaps Load(const std::string& menu) {
    dir_.WriteFile(kMenu, menu);
    return LoadKeyMaps(SettingsRoot(dir_.WithSeparator()), kMenu, kCodes);
  }
  // The keys of code in front of the program at path: "17,67", "" for none,
  // "broken" when a key list that is needed is malformed.
  static std::string KeysInFront(const KeyMaps& maps, const std::string& path, uint32_t code,
                                 HotKeyList list = HotKeyList::Press) {
    try {
      const std::vector<KeyTable> tables = maps.TablesFor(maps.EntryForProgram(path), list);
      if (code >= tables.size()) return "";
      std::string keys;
      for (int32_t key : tables[code].Codes) keys += (keys.empty() ? "" : ",") + std::to_string(key);
      return keys;
    } catch (const UserError&) {
      return "broken";
    }
  }
  TempDir dir_;
};

const char kMenuWithAllPrograms[] =
    "[*]\r\nVisible=0\r\n0=175\r\n1=173\r\n2=179\r\n"
    "[Player]\r\nExeFileName=C:\\Programs\\Player\\player.exe\r\nVisible=1\r\n0=38\r\n3=17,67\r\n"
    "[Quiet player]\r\nExeFileName=D:/Other/Quiet.EXE\r\nAllPrograms=0\r\n1=77\r\n"
    "[Viewer one]\r\nExeFileName=C:\\One\\viewer.exe\r\n4=37\r\n"
    "[Viewer two]\r\nExeFileName=C:\\Two\\viewer.exe\r\n4=39\r\n"
    "[Hidden]\r\nExeFileName=C:\\Hidden\\hidden.exe\r\nVisible=0\r\n5=13\r\n"
    "[Broken]\r\nExeFileName=C:\\Broken\\broken.exe\r\n5=17,x\r\n";

}  // namespace

TEST_F(ProgramKeysTest, TheEntryOfTheProgramInFrontFirstThenTheKeysForAllPrograms) {
  const KeyMaps maps = Load(kMenuWithAllPrograms);
  ASSERT_TRUE(maps.HasAllPrograms());
  const struct {
    const char* program;  // the file of the process in front
    uint32_t code;
    const char* keys;
  } cases[] = {
      // The entry's own keys win over the keys for all programs.
      {"C:\\Programs\\Player\\player.exe", 0, "38"},
      // Index 3 is code 7.
      {"C:\\Programs\\Player\\player.exe", 7, "17,67"},
      {"C:\\Programs\\Player\\player.exe", 3, ""},
      // A button the entry leaves without keys: all programs'.
      {"C:\\Programs\\Player\\player.exe", 1, "173"},
      {"C:\\Programs\\Player\\player.exe", 2, "179"},
      // The full path in another case and with forward slashes.
      {"c:/PROGRAMS/player/PLAYER.exe", 1, "173"},
      {"c:/PROGRAMS/player/PLAYER.exe", 0, "38"},
      // AllPrograms=0: its own keys and nothing else.
      {"D:\\Other\\quiet.exe", 1, "77"},
      {"D:\\Other\\quiet.exe", 0, ""},
      {"D:\\Other\\quiet.exe", 2, ""},
      // The same file name elsewhere: the one entry with that name.
      {"E:\\Copies\\Player.exe", 0, "38"},
      {"E:\\Copies\\quiet.exe", 0, ""},
      // Two entries have viewer.exe: the full path decides, the name alone does not.
      {"C:\\One\\viewer.exe", 4, "37"},
      {"C:\\Two\\viewer.exe", 4, "39"},
      {"C:\\Three\\viewer.exe", 4, ""},
      {"C:\\Three\\viewer.exe", 0, "175"},
      // A hidden entry still has its program's keys.
      {"C:\\Hidden\\hidden.exe", 5, "13"},
      // A program without an entry, or none known: all programs' keys.
      {"C:\\Windows\\notepad.exe", 0, "175"},
      {"C:\\Windows\\notepad.exe", 4, ""},
      {"", 1, "173"},
      // Codes beyond the table.
      {"C:\\Programs\\Player\\player.exe", 10, ""},
      {"C:\\Programs\\Player\\player.exe", 0xFFFFFFFFu, ""},
      // A malformed key list is an error for its own program only.
      {"C:\\Broken\\broken.exe", 0, "broken"},
      {"C:\\Programs\\Player\\player.exe", 7, "17,67"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeysInFront(maps, c.program, c.code), c.keys) << c.program << " code " << c.code;
  }
  EXPECT_EQ(maps.EntryForProgram("C:\\Programs\\Player\\player.exe")->Entry, "Player");
  EXPECT_EQ(maps.EntryNamed("quiet PLAYER")->Entry, "Quiet player");
  EXPECT_EQ(maps.EntryNamed("*"), nullptr) << "the keys for all programs are no entry";
  EXPECT_EQ(maps.EntryForProgram(""), nullptr);
}

TEST_F(ProgramKeysTest, AFileWithoutKeysForAllProgramsBehavesAsBefore) {
  const KeyMaps maps = Load(
      "[Player]\r\nExeFileName=C:\\Programs\\Player\\player.exe\r\n0=38\r\n"
      "[Other]\r\nExeFileName=C:\\Other\\other.exe\r\nAllPrograms=0\r\n1=40\r\n");
  EXPECT_FALSE(maps.HasAllPrograms());
  EXPECT_EQ(KeysInFront(maps, "C:\\Programs\\Player\\player.exe", 0), "38");
  EXPECT_EQ(KeysInFront(maps, "C:\\Programs\\Player\\player.exe", 1), "");
  EXPECT_EQ(KeysInFront(maps, "C:\\Other\\other.exe", 1), "40");
  EXPECT_EQ(KeysInFront(maps, "C:\\Windows\\notepad.exe", 0), "");
  EXPECT_TRUE(maps.TablesFor(nullptr).empty());
}

TEST_F(ProgramKeysTest, BrokenKeysForAllProgramsReachOnlyTheProgramsThatUseThem) {
  const KeyMaps maps = Load(
      "[*]\r\n0=17,y\r\n"
      "[Player]\r\nExeFileName=C:\\player.exe\r\n0=38\r\n"
      "[Alone]\r\nExeFileName=C:\\alone.exe\r\nAllPrograms=0\r\n0=39\r\n");
  EXPECT_EQ(KeysInFront(maps, "C:\\player.exe", 0), "broken");
  EXPECT_EQ(KeysInFront(maps, "C:\\alone.exe", 0), "39");
  EXPECT_EQ(KeysInFront(maps, "C:\\notepad.exe", 0), "broken");
}

TEST(ProgramFiles, SameFileWithoutRegardToCaseOrSlashes) {
  EXPECT_TRUE(SameProgramFile("C:\\A\\b.exe", "c:/a/B.EXE"));
  EXPECT_FALSE(SameProgramFile("C:\\A\\b.exe", "C:\\A\\c.exe"));
  EXPECT_FALSE(SameProgramFile("", ""));
  EXPECT_EQ(ProgramFileName("C:\\A\\Player.EXE"), "player.exe");
  EXPECT_EQ(ProgramFileName("player.exe"), "player.exe");
}

// A long press's keys ("<index>L") fill their gaps from the keys for all
// programs' long presses, as a press's do from its presses; only a button
// with such keys waits to tell a long press from a short one.
TEST_F(ProgramKeysTest, HeldKeysStandBesideAndFillTheirOwnGaps) {
  const KeyMaps maps = Load(
      "[*]\r\n0=175\r\n1L=27\r\n"
      "[Player]\r\nExeFileName=C:\\Player\\player.exe\r\n0=38\r\n0L=17,80\r\n3L=13\r\n"
      "[Quiet]\r\nExeFileName=C:\\Quiet\\quiet.exe\r\nAllPrograms=0\r\n2=9\r\n"
      "[Broken]\r\nExeFileName=C:\\Broken\\broken.exe\r\n2L=17,x\r\n");
  const std::string player = "C:\\Player\\player.exe";
  const std::string quiet = "C:\\Quiet\\quiet.exe";
  const struct {
    std::string program;
    uint32_t code;
    const char* press;
    const char* held;
    bool hasHeld;
  } cases[] = {
      {player, 0, "38", "17,80", true},
      {player, 7, "", "13", true},  // index 3 is code 7
      {player, 1, "", "27", true},  // the keys for all programs' long press
      {player, 2, "", "", false},
      {quiet, 1, "", "", false},  // AllPrograms=0
      {"C:\\Other\\other.exe", 0, "175", "", false},
      // A broken list waits for nothing: the press reports it at once.
      {"C:\\Broken\\broken.exe", 2, "broken", "broken", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + std::to_string(c.code));
    EXPECT_EQ(KeysInFront(maps, c.program, c.code), c.press);
    EXPECT_EQ(KeysInFront(maps, c.program, c.code, HotKeyList::Held), c.held);
    EXPECT_EQ(maps.HasHeldKeys(maps.EntryForProgram(c.program), c.code), c.hasHeld);
  }
}
