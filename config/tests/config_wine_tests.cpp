// The menu-file operations under Windows: files checked with the Windows
// profile functions, and writes refused the way Windows refuses them.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "config/file_encoding.h"
#include "config/replace_file_seam.h"
#include "config/settings_root.h"
#include "testsupport/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// Path of the menu file relative to the settings root, written with backslashes; SetUp joins it to
// the temporary folder to give path_, which every Windows profile call and every message check
// uses.
constexpr char kMenu[] = "Drivers\\Remote\\DuMenu.ini";

// Each test gets an empty temporary settings tree with Drivers\Remote already made, plus helpers
// that read and write the menu file through the Windows profile functions instead of SettingsRoot,
// so each side checks the other's output.
class MenuFileUnderWindows : public testing::Test {
 protected:
  void SetUp() override {
    // WithSeparator() ends in a separator, so FullPath can append the relative path directly;
    // MissingFolderGivesTheMessage expects the same joined form in its message.
    root_ = SettingsRoot(dir_.WithSeparator());
    fs::create_directories(dir_.Path() / "Drivers" / "Remote");
    path_ = root_.FullPath(kMenu);
  }
  // Clears the read-only or hidden attribute some tests set, so the temporary folder can be
  // removed afterwards.
  void TearDown() override { SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL); }

  void WindowsWrite(const char* section, const char* key, const char* value) const {
    ASSERT_TRUE(WritePrivateProfileStringA(section, key, value, path_.c_str()));
    // Calling with all three names null flushes Windows' profile cache, so the bytes on disk are
    // complete before the code under test reads them.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path_.c_str());
  }
  std::string WindowsRead(const std::string& section, const std::string& key) const {
    char buffer[2048];
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "<none>", buffer, sizeof buffer, path_.c_str());
    return buffer;
  }
  Names WindowsSections() const {
    // Two bytes more than the size passed in, so the list always ends in a double zero even if
    // Windows fills its whole share. The loop steps past each zero-terminated name, e.g.
    // "A\0BC\0\0" gives {"A", "BC"}, and stops at the empty one.
    std::vector<char> buffer(16386, '\0');
    GetPrivateProfileSectionNamesA(buffer.data(), 16384, path_.c_str());
    Names names;
    for (const char* p = buffer.data(); *p; p += names.back().size() + 1) names.emplace_back(p);
    return names;
  }
  // The section's lines as Windows lists them: "key=value" in file order.
  Names WindowsSection(const std::string& section) const {
    std::vector<char> buffer(32768, '\0');
    // Same spare-byte scheme as WindowsSections, so the scan below always finds the closing empty
    // string.
    GetPrivateProfileSectionA(section.c_str(), buffer.data(), 32766, path_.c_str());
    Names lines;
    for (const char* p = buffer.data(); *p; p += lines.back().size() + 1) lines.emplace_back(p);
    return lines;
  }
  // The raw bytes, for checks that a refused write changed nothing at all.
  std::string FileBytes() const { return dir_.ReadFile("Drivers/Remote/DuMenu.ini"); }
  // Each kind of write to the menu file fails with the message.
  void ExpectEveryWriteRefused() const {
    try {
      // Only this write's message is compared word for word; the four writes below check the
      // exception type alone.
      root_.WriteBool(kMenu, "Player", "Visible", false);
      ADD_FAILURE() << "no error";
    } catch (const UserError& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + path_);
    }
    EXPECT_THROW(root_.CreateMenuEntry(kMenu, "New", "n.exe"), UserError);
    EXPECT_THROW(root_.SaveHotKeys(kMenu, "Player", {"", "13"}), UserError);
    EXPECT_THROW(root_.EraseMenuEntry(kMenu, "Player"), UserError);
    EXPECT_THROW(root_.ReplaceMenuEntry(kMenu, "Player", "Player HD", "p.exe", {"", "13"}), UserError);
  }

  TempDir dir_;
  SettingsRoot root_;
  std::string path_;
};

TEST_F(MenuFileUnderWindows, NewEntryStandsLastHiddenAndCaseVariantsAreRefused) {
  WindowsWrite("Media player", "ExeFileName", "C:\\Programs\\Player\\player.exe");
  WindowsWrite("Media player", "Visible", "1");
  WindowsWrite("Viewer", "ExeFileName", "C:\\v.exe");
  WindowsWrite("Viewer", "Visible", "1");

  // The new section goes after the existing ones and starts with Visible=0, so
  // ReadVisibleMenuEntries leaves it out.
  ASSERT_TRUE(root_.CreateMenuEntry(kMenu, "Games", "C:\\Games\\game.exe"));
  EXPECT_EQ(WindowsSections(), (Names{"Media player", "Viewer", "Games"}));
  EXPECT_EQ(WindowsSection("Games"), (Names{"ExeFileName=C:\\Games\\game.exe", "Visible=0"}));
  EXPECT_EQ(root_.ReadVisibleMenuEntries(kMenu), (Names{"Media player", "Viewer"}));

  const std::string before = FileBytes();
  // Names are matched against existing sections without regard to case, including the one just
  // created; a clash returns false rather than throwing and leaves the bytes untouched.
  EXPECT_FALSE(root_.CreateMenuEntry(kMenu, "VIEWER", "C:\\other.exe"));
  EXPECT_FALSE(root_.CreateMenuEntry(kMenu, "games", "C:\\other.exe"));
  EXPECT_EQ(FileBytes(), before);
}

TEST_F(MenuFileUnderWindows, LoadHotKeysByCodeThroughAPermutation) {
  WindowsWrite("Player", "ExeFileName", "p.exe");
  WindowsWrite("Player", "Visible", "1");
  WindowsWrite("Player", "0", "32");
  WindowsWrite("Player", "1", "17,70");
  WindowsWrite("Player", "2", "18,115");
  WindowsWrite("Player", "3", "39");
  WindowsWrite("Player", "4", "out of range: no such button");
  WindowsWrite("Player", "note", "not a button index");
  // Button i sends codes[i]; button 3's code lies outside 0..count-1.
  const std::vector<int32_t> codes = {3, 2, 0, 9};
  std::vector<std::string> table(4);
  // The lower-case section name still finds [Player]. The value of key i lands in table[codes[i]]:
  // key 0 "32" goes to table[3], key 2 "18,115" to table[0]. Key 3's code 9 is outside the table,
  // so "39" is dropped and table[1] stays empty. Key 4 and "note" are not indexes below the table
  // size and are skipped.
  root_.LoadHotKeysByCode(kMenu, "player", table, codes);
  EXPECT_EQ(table, (std::vector<std::string>{"18,115", "", "17,70", "32"}));

  std::vector<std::string> byIndex(4);
  // By index, key i fills table[i] whatever codes holds, so key 3's "39" now appears, while key 4
  // still lies beyond the four slots.
  root_.LoadHotKeysByIndex(kMenu, "Player", byIndex, codes);
  EXPECT_EQ(byIndex, (std::vector<std::string>{"32", "17,70", "18,115", "39"}));
}

TEST_F(MenuFileUnderWindows, KeysBeyondTheReceiversButtonsSurviveSaving) {
  WindowsWrite("Player", "ExeFileName", "p.exe");
  WindowsWrite("Player", "Visible", "1");
  WindowsWrite("Player", "40", "17,65");
  WindowsWrite("Player", "2", "13");
  std::vector<std::string> table(36);
  // Only 36 slots, so key 40 is never loaded into the table.
  root_.LoadHotKeysByIndex(kMenu, "Player", table, std::vector<int32_t>(36, 0));
  EXPECT_EQ(table[2], "13");
  table[2].clear();
  table[7] = "32";
  // Saving drops key 2, now empty, and keeps key 40 where it was because it lies outside the
  // table. Key 7 is new, so it is appended at the end of the section.
  root_.SaveHotKeys(kMenu, "Player", table);
  EXPECT_EQ(WindowsSection("Player"), (Names{"ExeFileName=p.exe", "Visible=1", "40=17,65", "7=32"}));
}

TEST_F(MenuFileUnderWindows, UnwritableFileGivesTheMessageAndKeepsTheOldFile) {
  WindowsWrite("Player", "ExeFileName", "p.exe");
  WindowsWrite("Player", "Visible", "1");
  const std::string before = FileBytes();
  // Read-only makes every replacement of the file fail; TearDown clears the attribute again.
  ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY));

  ExpectEveryWriteRefused();
  EXPECT_EQ(FileBytes(), before);
  EXPECT_EQ(WindowsRead("Player", "Visible"), "1");
  // No temporary file is left behind in the folder.
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_.Path() / "Drivers" / "Remote")) {
    (void)entry;
    ++files;
  }
  // Only the menu file itself remains after the five refused writes.
  EXPECT_EQ(files, 1u);
}

namespace {
// Holds a file open without sharing it, as an indexer or a virus scanner
// may, for periodMs or until the object goes.
class ExclusiveHolder {
 public:
  // Share mode 0 makes any other open of the file fail while the handle is held; the thread
  // started next closes it after periodMs.
  ExclusiveHolder(const std::string& path, DWORD periodMs)
      : file_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr)), period_(periodMs) {
    thread_ = CreateThread(nullptr, 0, Release, this, 0, nullptr);
  }
  ~ExclusiveHolder() {
    // Waiting for the thread means the file is closed before the object goes, so the checks after
    // each block see it free.
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
  }
  ExclusiveHolder(const ExclusiveHolder&) = delete;
  ExclusiveHolder& operator=(const ExclusiveHolder&) = delete;
  bool Holding() const { return file_ != INVALID_HANDLE_VALUE; }

 private:
  // Runs on its own thread: it sleeps, then closes the handle. The object must outlive it, which
  // the destructor's wait ensures.
  static DWORD WINAPI Release(void* self) {
    auto* holder = static_cast<ExclusiveHolder*>(self);
    Sleep(holder->period_);
    CloseHandle(holder->file_);
    return 0;
  }
  HANDLE file_;
  DWORD period_;
  HANDLE thread_ = nullptr;
};
}  // namespace

TEST_F(MenuFileUnderWindows, AFileHeldByAnotherProgramIsNeverWrittenOver) {
  WindowsWrite("Player", "ExeFileName", "p.exe");
  WindowsWrite("Player", "Visible", "1");
  WindowsWrite("Player", "0", "32");
  WindowsWrite("Viewer", "ExeFileName", "v.exe");
  const std::string before = FileBytes();
  {
    // Longer than any wait for it: every write fails, and says so.
    ExclusiveHolder holder(path_, 3000);
    ASSERT_TRUE(holder.Holding());
    ExpectEveryWriteRefused();
  }
  EXPECT_EQ(FileBytes(), before);
  // The section list is also checked through Windows' own reader, not only byte by byte.
  EXPECT_EQ(WindowsSections(), (Names{"Player", "Viewer"}));
  {
    // Let go within moments: the write waits for it and succeeds.
    ExclusiveHolder holder(path_, 150);
    ASSERT_TRUE(holder.Holding());
    // There is no try here, so a throw fails the test: this write must wait and succeed once the
    // holder lets go.
    root_.WriteBool(kMenu, "Player", "Visible", false);
  }
  // Only Visible changed, in place, with the order of the keys kept.
  EXPECT_EQ(WindowsSection("Player"), (Names{"ExeFileName=p.exe", "Visible=0", "0=32"}));
}

// Notepad's "Unicode" and "UTF-8 with BOM": each stays in its encoding, and
// Windows' own reader reads what we wrote.
TEST_F(MenuFileUnderWindows, UnicodeMenuFilesRoundTripInTheirOwnEncoding) {
  const std::string video = "\xD0\x92\xD0\xB8\xD0\xB4\xD0\xB5\xD0\xBE";  // "Видео", kept as it is
  const std::string text =
      "[Caf\xC3\xA9]\r\nExeFileName=C:\\caf\xC3\xA9.exe\r\nVisible=1\r\n" + std::string("; ") + video + "\r\n";
  // SCOPED_TRACE labels any failure with the encoding's number.
  for (FileEncoding encoding : {FileEncoding::kUtf16Le, FileEncoding::kUtf8}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    // The file is rewritten on each pass, so both encodings start from the same text.
    dir_.WriteFile("Drivers/Remote/DuMenu.ini", EncodeFile(encoding, text));
    // "Café" in the ANSI code page.
    EXPECT_EQ(root_.ReadVisibleMenuEntries(kMenu), Names{"Caf\xE9"});
    EXPECT_EQ(root_.ReadString(kMenu, "Caf\xE9", "ExeFileName", ""), "C:\\caf\xE9.exe");
    // Names passed in the ANSI code page are stored in the file's own encoding, as the expected
    // bytes below show.
    ASSERT_TRUE(root_.CreateMenuEntry(kMenu, "R\xE9sum\xE9", "r.exe"));
    root_.SaveHotKeys(kMenu, "Caf\xE9", {"17,70"});
    // The hotkey goes at the end of the Café section, after the comment line, which stays byte for
    // byte; the new section follows at the end with Visible=0.
    EXPECT_EQ(FileBytes(), EncodeFile(encoding, text + "0=17,70\r\n[R\xC3\xA9sum\xC3\xA9]\r\nExeFileName=r.exe\r\n"
                                                       "Visible=0\r\n"));
    // Windows' reader decodes the file and returns the names in the ANSI code page.
    EXPECT_EQ(WindowsSections(), (Names{"Caf\xE9", "R\xE9sum\xE9"}));
    EXPECT_EQ(WindowsRead("Caf\xE9", "0"), "17,70");
    EXPECT_EQ(WindowsRead("Caf\xE9", "ExeFileName"), "C:\\caf\xE9.exe");
  }
}

TEST_F(MenuFileUnderWindows, ALeftoverTemporaryFileIsGoneAndTheFileKeepsItsAttributes) {
  WindowsWrite("Player", "ExeFileName", "p.exe");
  // A stale file under the name the write uses for its temporary copy; the write must replace or
  // remove it.
  dir_.WriteFile("Drivers/Remote/DuMenu.ini.kestrum-new", "half a file from a crash");
  ASSERT_TRUE(SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  root_.WriteBool(kMenu, "Player", "Visible", true);
  EXPECT_EQ(WindowsRead("Player", "Visible"), "1");
  EXPECT_FALSE(fs::exists(dir_.Path() / "Drivers" / "Remote" / "DuMenu.ini.kestrum-new"));
  const DWORD attributes = GetFileAttributesA(path_.c_str());
  // Checks that the hidden attribute survives the swap.
  EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u) << "the replaced file's attributes are kept";
}

// Stand-ins for ReplaceFileA that fail the ways Windows documents, leaving
// the files as Windows would.
BOOL WINAPI OriginalGoneNewUnderTemporaryName(LPCSTR replaced, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID) {
  // Leaves only the new file, still under its temporary name; the first case expects the write to
  // recover from this and succeed.
  DeleteFileA(replaced);
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return FALSE;
}
BOOL WINAPI BothKeepTheirNames(LPCSTR, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID) {
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT);
  return FALSE;
}
BOOL WINAPI OriginalUnderBackupName(LPCSTR replaced, LPCSTR, LPCSTR backup, DWORD, LPVOID, LPVOID) {
  // The original now sits under the backup name; the write must bring it back for the old bytes to
  // be found afterwards.
  MoveFileA(replaced, backup);
  SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
  return FALSE;
}
BOOL WINAPI OriginalNotRemoved(LPCSTR, LPCSTR, LPCSTR, DWORD, LPVOID, LPVOID) {
  SetLastError(ERROR_UNABLE_TO_REMOVE_REPLACED);
  return FALSE;
}

// Installs a replacement for the file swap and puts the previous one back when it goes, even if
// the test leaves the block early.
class ReplaceStepStandIn {
 public:
  explicit ReplaceStepStandIn(ReplaceFileFunction function) : previous_(SetReplaceFileForTests(function)) {}
  ~ReplaceStepStandIn() { SetReplaceFileForTests(previous_); }

 private:
  ReplaceFileFunction previous_;
};

// However the swap fails half-way, the menu file is there afterwards with
// its old content (and the write reports the failure) or its new one (and
// the write succeeded); nothing else is left in the folder.
TEST_F(MenuFileUnderWindows, AHalfDoneReplacementLeavesTheOldOrTheNewFile) {
  // step stands in for the swap; newContent says whether the write should end with the new file
  // and no error.
  struct Case {
    const char* name;
    ReplaceFileFunction step;
    bool newContent;
  };
  // Each name starts with the error code its step sets.
  const Case cases[] = {
      {"1176, the original gone", OriginalGoneNewUnderTemporaryName, true},
      {"1176, both keep their names", BothKeepTheirNames, false},
      {"1177, the original under the backup name", OriginalUnderBackupName, false},
      {"1175, the original not removed", OriginalNotRemoved, false},
  };
  for (const Case& c : cases) {
    WindowsWrite("Player", "ExeFileName", "p.exe");
    WindowsWrite("Player", "Visible", "1");
    const std::string before = FileBytes();
    bool written = false;
    {
      // Scoped so the real swap is back before the checks below read the file.
      ReplaceStepStandIn standIn(c.step);
      try {
        root_.WriteBool(kMenu, "Player", "Visible", false);
        written = true;
      } catch (const UserError& error) {
        EXPECT_EQ(std::string(error.what()), "Unable to write to " + path_) << c.name;
      }
    }
    // In every case the menu file must exist afterwards.
    ASSERT_TRUE(fs::exists(path_)) << c.name;
    EXPECT_EQ(written, c.newContent) << c.name;
    EXPECT_EQ(WindowsRead("Player", "Visible"), c.newContent ? "0" : "1") << c.name;
    if (!c.newContent) {
      EXPECT_EQ(FileBytes(), before) << c.name;
    }
    Names files;
    for (const auto& entry : fs::directory_iterator(dir_.Path() / "Drivers" / "Remote")) {
      files.push_back(entry.path().filename().string());
    }
    // Only DuMenu.ini is left, with no temporary or backup copy beside it.
    EXPECT_EQ(files, Names{"DuMenu.ini"}) << c.name;
    // Removed so the next case starts from a new file written by WindowsWrite.
    fs::remove(path_);
  }
}

TEST_F(MenuFileUnderWindows, MissingFolderGivesTheMessage) {
  const std::string relative = "Drivers\\Not installed\\DuMenu.ini";
  try {
    // The "Not installed" folder was never made by SetUp.
    root_.CreateMenuEntry(relative, "Player", "p.exe");
    ADD_FAILURE() << "no error";
  } catch (const UserError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Unable to write to " + dir_.WithSeparator() + "Drivers\\Not installed\\DuMenu.ini");
  }
  // The write does not create missing folders.
  EXPECT_FALSE(fs::exists(dir_.Path() / "Drivers" / "Not installed"));
}
}  // namespace
