// "Add from Start menu..." and the first start of a running Kestrum.exe:
// shortcuts made here in the Start menu folders of the user and of all
// users are offered in the list, the ticked ones become shown entries in
// one write of the menu file, and a new user's first start opens the
// settings window on the "General" page, once.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/settings_ui/start_menu_shortcuts.h"
#include "host/tests/support/settings_fixture.h"
#include "host/tests/support/start_menu_folder.h"
#include "testsupport/temp_dir.h"
#include "win32/com_apartment.h"
#include "win32/com_ref.h"

namespace {
using namespace settings_ids;
namespace fs = std::filesystem;

constexpr unsigned kWait = kSettingsWait;
const std::string kMenu = "Drivers\\ThirtySix\\DuMenu.ini";
const wchar_t kTestFolder[] = L"Kestrum start menu test";

// The notices of a folder's changes from now on; Count tells how many
// named the file until none came for a while. A write of the menu file
// gives the same notices each time, so a count is a number of writes once
// one write's count is known.
class FileChanges {
 public:
  FileChanges(const std::string& folder, std::wstring file) : file_(std::move(file)) {
    folder_ = CreateFileA(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr);
    overlapped_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    Listen();
  }
  ~FileChanges() {
    if (folder_ != INVALID_HANDLE_VALUE) {
      CancelIo(folder_);
      DWORD bytes = 0;
      GetOverlappedResult(folder_, &overlapped_, &bytes, TRUE);
      CloseHandle(folder_);
    }
    CloseHandle(overlapped_.hEvent);
  }
  FileChanges(const FileChanges&) = delete;
  FileChanges& operator=(const FileChanges&) = delete;

  int Count(unsigned quietMs = 1500) {
    int count = 0;
    while (listening_ && WaitForSingleObject(overlapped_.hEvent, quietMs) == WAIT_OBJECT_0) {
      DWORD bytes = 0;
      if (!GetOverlappedResult(folder_, &overlapped_, &bytes, FALSE) || bytes == 0) return -1;  // lost some
      for (size_t at = 0;;) {
        const auto* notice = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer_ + at);
        const std::wstring name(notice->FileName, notice->FileNameLength / sizeof(wchar_t));
        if (_wcsicmp(name.c_str(), file_.c_str()) == 0) ++count;
        if (notice->NextEntryOffset == 0) break;
        at += notice->NextEntryOffset;
      }
      Listen();
    }
    return count;
  }

 private:
  void Listen() {
    ResetEvent(overlapped_.hEvent);
    listening_ =
        folder_ != INVALID_HANDLE_VALUE &&
        ReadDirectoryChangesW(folder_, buffer_, sizeof buffer_, FALSE,
                              FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_SIZE,
                              nullptr, &overlapped_, nullptr);
  }

  std::wstring file_;
  HANDLE folder_ = INVALID_HANDLE_VALUE;
  OVERLAPPED overlapped_{};
  alignas(DWORD) BYTE buffer_[16384] = {};
  bool listening_ = false;
};

class StartMenuTest : public SettingsWindowTest {
 protected:
  void TearDown() override { kestrum.reset(); }
  fs::path UserPrograms() const { return shortcuts_.UserPrograms(); }
  fs::path AllUsersPrograms() const { return shortcuts_.AllUsersPrograms(); }
  TestStartMenuFolder shortcuts_{kTestFolder};

  HWND OpenStartMenuList() {
    Click(Control(kStartMenuButton));
    HWND dialog = nullptr;
    WaitUntil([&] { return (dialog = kestrum->FindWindowOfClass("TFormStartMenu")) && IsWindowVisible(dialog); },
              kWait);
    return dialog;
  }
  // Ticks the lines of these names with the keyboard, as the user does.
  static void Tick(HWND list, const std::vector<std::wstring>& names) {
    const std::vector<std::wstring> lines = ListViewColumn(list, 0);
    PressKey(list, VK_HOME);
    int at = 0;
    for (const std::wstring& name : names) {
      const auto found = std::find(lines.begin(), lines.end(), name);
      ASSERT_NE(found, lines.end()) << "no line " << std::string(name.begin(), name.end());
      for (; at < found - lines.begin(); ++at) PressKey(list, VK_DOWN);
      PressKey(list, VK_SPACE);
    }
  }
  void Stop() {
    PostMessageW(menu, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kestrum->WaitForExit(kWait));
    kestrum.reset();
    pollsSeen.clear();
  }

  ComApartment com_;
};

int TickCount(HWND list) {
  const std::vector<bool> ticks = ListViewTicks(list);
  return static_cast<int>(std::count(ticks.begin(), ticks.end(), true));
}

// The test's programs among the lines: those whose names start with "Test ".
std::vector<std::wstring> TestLines(const std::vector<std::wstring>& lines) {
  std::vector<std::wstring> mine;
  for (const std::wstring& line : lines) {
    if (line.rfind(L"Test ", 0) == 0) mine.push_back(line);
  }
  return mine;
}

TEST_F(StartMenuTest, TickedProgramsOfTheStartMenuBecomeShownEntriesInOneWrite) {
  const std::string player = folder.AddProgram("key_logger", "apps\\player.exe");
  const std::string radio = folder.AddProgram("key_logger", "apps\\radio.exe");
  const std::string viewer = folder.AddProgram("key_logger", "apps\\viewer.exe");
  const std::string gone = folder.AddProgram("key_logger", "apps\\gone.exe");
  folder.Write("apps\\notes.txt", "not a program");
  ASSERT_TRUE(MakeShortcut(UserPrograms() / "Test Player.lnk", player));
  ASSERT_TRUE(MakeShortcut(UserPrograms() / "Games" / "Test Viewer.lnk", viewer));
  ASSERT_TRUE(MakeShortcut(UserPrograms() / "Test Gone.lnk", gone));
  ASSERT_TRUE(MakeShortcut(AllUsersPrograms() / "Test Radio [HD].lnk", radio));
  ASSERT_TRUE(MakeShortcut(AllUsersPrograms() / "Test Player for everyone.lnk", player));
  ASSERT_TRUE(MakeShortcut(AllUsersPrograms() / "Test Notes.lnk", folder.Path("apps\\notes.txt")));
  ASSERT_TRUE(MakeShortcut(AllUsersPrograms() / "Test Kestrum.lnk", folder.Path("Kestrum.exe")));
  fs::remove(gone);
  const std::string viewerEntry = "[Test Viewer]\r\nExeFileName=C:\\Programs\\viewer.exe\r\nVisible=1\r\n";
  folder.Write(kMenu, viewerEntry);
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(WindowText(Control(kStartMenuButton)), L"Add from Start menu...");

  // One write of the menu file, as a tick makes it, for comparison.
  FileChanges oneWrite(folder.Path("Drivers\\ThirtySix"), L"DuMenu.ini");
  ClickCheckBoxOf(entryList, EntryLine(0));
  Settle();
  const int noticesOfOneWrite = oneWrite.Count();
  ASSERT_GT(noticesOfOneWrite, 0);
  const std::string before = folder.Read(kMenu);
  ASSERT_NE(before.find("Visible=0"), std::string::npos);

  HWND dialog = OpenStartMenuList();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(dialog), L"Add from Start menu");
  EXPECT_FALSE(IsWindowEnabled(settings)) << "no second edit while the list is open";
  HWND list = ControlById(dialog, kStartMenuList);
  const std::vector<std::wstring> names = ListViewColumn(list, 0);
  const std::vector<std::wstring> paths = ListViewColumn(list, 1);
  ASSERT_EQ(names.size(), paths.size());
  // Programs only, gone ones and Kestrum itself left out; one line for the
  // player of both folders, under the first of its names; brackets made
  // round; the name of an entry numbered.
  EXPECT_EQ(TestLines(names), (std::vector<std::wstring>{L"Test Player", L"Test Radio (HD)", L"Test Viewer (2)"}));
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == L"Test Player") {
      EXPECT_EQ(paths[i], fs::path(player).wstring());
    }
    if (names[i] == L"Test Radio (HD)") {
      EXPECT_EQ(paths[i], fs::path(radio).wstring());
    }
    if (names[i] == L"Test Viewer (2)") {
      EXPECT_EQ(paths[i], fs::path(viewer).wstring());
    }
    if (i > 0) {
      EXPECT_NE(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, names[i - 1].c_str(), -1, names[i].c_str(), -1),
                CSTR_GREATER_THAN)
          << "sorted by name";
    }
    for (size_t k = 0; k < i; ++k) EXPECT_NE(_wcsicmp(paths[i].c_str(), paths[k].c_str()), 0) << "one line per program";
  }
  EXPECT_EQ(TickCount(list), 0) << "nothing ticked at first";

  // Two ticked, then OK: both are added, shown, in one write.
  FileChanges importWrites(folder.Path("Drivers\\ThirtySix"), L"DuMenu.ini");
  ASSERT_NO_FATAL_FAILURE(Tick(list, {L"Test Player", L"Test Radio (HD)"}));
  Settle();
  EXPECT_EQ(TickCount(list), 2);
  Click(ControlById(dialog, IDOK));
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWait));
  Settle();
  EXPECT_EQ(importWrites.Count(), noticesOfOneWrite) << "one write";
  EXPECT_TRUE(IsWindowEnabled(settings));
  EXPECT_EQ(folder.Read(kMenu), before + "[Test Player]\r\nExeFileName=" + player + "\r\nVisible=1\r\n" +
                                    "[Test Radio (HD)]\r\nExeFileName=" + radio + "\r\nVisible=1\r\n");
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"Test Viewer", L"Test Player", L"Test Radio (HD)"}));
  EXPECT_EQ(Ticks(), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(PathLabel(), fs::path(player).wstring()) << "the first new entry is shown";
  EXPECT_EQ(MenuRowsShown(), (std::vector<std::string>{"Test Player", "Test Radio (HD)"}));

  // Cancel adds nothing, whatever was ticked; the names now taken are
  // numbered.
  dialog = OpenStartMenuList();
  ASSERT_NE(dialog, nullptr);
  list = ControlById(dialog, kStartMenuList);
  EXPECT_EQ(TestLines(ListViewColumn(list, 0)),
            (std::vector<std::wstring>{L"Test Player (2)", L"Test Radio (HD) (2)", L"Test Viewer (2)"}));
  ASSERT_NO_FATAL_FAILURE(Tick(list, {L"Test Viewer (2)"}));
  PressKey(list, VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, kWait));
  Settle();
  EXPECT_EQ(Lines(), (std::vector<std::wstring>{L"Test Viewer", L"Test Player", L"Test Radio (HD)"}));
  EXPECT_EQ(folder.Read(kMenu).find("Test Viewer (2)"), std::string::npos);
  EXPECT_TRUE(IsWindowEnabled(settings));
}

// An installed copy that finds Preferences.ini neither beside itself nor in
// the user's folder runs for the first time: the guide opens by itself, and
// the settings window stays in the tray. That start writes Preferences.ini,
// so the next one shows only the tray icon.
TEST_F(StartMenuTest, TheFirstStartOpensTheGuideAndTheNextDoesNot) {
  UserSettings user;
  fs::remove(folder.Path("Preferences.ini"));
  folder.AddPlugin("plugin_thirtysix");
  kestrum = std::make_unique<KestrumProcess>(folder);
  menu = kestrum->WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  const HWND guide = kestrum->WaitForWindowOfClass("KestrumGuide", kWait);
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(WaitForVisible(guide, true, kWait)) << "the first start shows the guide";
  Settle();
  settings = kestrum->FindWindowOfClass("TFormx");
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(IsWindowVisible(settings));
  EXPECT_TRUE(user.Exists("Preferences.ini"));
  ASSERT_NO_FATAL_FAILURE(Stop());

  kestrum = std::make_unique<KestrumProcess>(folder);
  menu = kestrum->WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Polled("ThirtySix"); }, kWait)) << "start-up is over";
  Settle();
  settings = kestrum->FindWindowOfClass("TFormx");
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(IsWindowVisible(settings));
  EXPECT_FALSE(IsWindowVisible(kestrum->FindWindowOfClass("KestrumGuide"))) << "only the first start shows the guide";
  ASSERT_NO_FATAL_FAILURE(Stop());
}

// An installer's advertised shortcut, as Windows Installer writes it: the
// link's own path is only an icon's, and the program is the component that
// Windows Installer has installed, named by the descriptor in the link's
// data block.
namespace advertised {

// A GUID in the descriptor's packed form: each 32-bit word as five digits
// of base 85, lowest first.
std::wstring Packed(const GUID& guid) {
  static const char kDigits[] = "!$%&'()*+,-.0123456789=?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcdefghijklmnopqrstuvwxyz{}~";
  const auto* words = reinterpret_cast<const DWORD*>(&guid);
  std::wstring packed;
  for (int i = 0; i < 4; ++i) {
    for (DWORD word = words[i], digit = 0; digit < 5; ++digit, word /= 85) packed += wchar_t(kDigits[word % 85]);
  }
  return packed;
}

// A GUID as Windows Installer's registry keys name it: the hex digits of
// each field reversed, those of each later byte swapped.
std::wstring Squashed(const GUID& guid) {
  wchar_t text[40] = {};
  StringFromGUID2(guid, text, 40);
  std::wstring hex;
  for (const wchar_t* c = text; *c; ++c) {
    if (iswxdigit(*c)) hex += *c;
  }
  std::wstring squashed(hex.rbegin() + 24, hex.rend());   // 8 digits
  squashed.append(hex.rbegin() + 20, hex.rbegin() + 24);  // 4
  squashed.append(hex.rbegin() + 16, hex.rbegin() + 20);  // 4
  for (size_t i = 16; i < 32; i += 2) squashed += {hex[i + 1], hex[i]};
  return squashed;
}

// A product with one component installed on this machine at path, in
// Windows Installer's registry; removed again when the object goes.
class InstalledComponent {
 public:
  InstalledComponent(const GUID& product, const GUID& component, const std::wstring& path)
      : productKey_(L"Software\\Classes\\Installer\\Products\\" + Squashed(product)),
        componentKey_(L"Software\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Components\\" +
                      Squashed(component)) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, productKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      RegCloseKey(key);
    }
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, componentKey_.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) ==
        ERROR_SUCCESS) {
      RegSetValueExW(key, Squashed(product).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                     static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
      RegCloseKey(key);
    }
  }
  ~InstalledComponent() {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, productKey_.c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, productKey_.c_str());
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, componentKey_.c_str());
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, componentKey_.c_str());
  }
  InstalledComponent(const InstalledComponent&) = delete;
  InstalledComponent& operator=(const InstalledComponent&) = delete;

 private:
  std::wstring productKey_;
  std::wstring componentKey_;
};

// An ordinary shortcut to iconFile made advertised: the descriptor's data
// block before the list's terminating block, and its flag in the header.
bool MakeAdvertisedShortcut(const fs::path& file, const fs::path& iconFile, const std::wstring& descriptor) {
  if (!MakeShortcut(file, iconFile.string())) return false;
  std::vector<char> bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  constexpr size_t kFlagsAt = 0x14;
  if (bytes.size() < 0x4C + 4) return false;
  EXP_DARWIN_LINK block{};
  block.dbh.cbSize = sizeof block;
  block.dbh.dwSignature = EXP_DARWIN_ID_SIG;
  WideCharToMultiByte(CP_ACP, 0, descriptor.c_str(), -1, block.szDarwinID, MAX_PATH, nullptr, nullptr);
  descriptor.copy(block.szwDarwinID, MAX_PATH - 1);
  const auto* raw = reinterpret_cast<const char*>(&block);
  bytes.insert(bytes.end() - 4, raw, raw + sizeof block);
  DWORD flags = 0;
  std::memcpy(&flags, &bytes[kFlagsAt], sizeof flags);
  flags |= SLDF_HAS_DARWINID;
  std::memcpy(&bytes[kFlagsAt], &flags, sizeof flags);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool SameFile(const std::wstring& a, const fs::path& b) {
  std::error_code error;
  return !a.empty() && fs::equivalent(a, b, error);
}

}  // namespace advertised

// The program of an advertised shortcut is the one Windows Installer names,
// never the file its link points at (an icon's, or nothing).
TEST(StartMenuShortcut, AnAdvertisedShortcutStartsTheComponentWindowsInstallerNames) {
  const ComApartment com;
  TempDir dir;
  const fs::path installed = dir.Path() / "Player.exe";
  const fs::path icon = dir.Path() / "PlayerIcon.exe";
  std::ofstream(installed) << "program";
  std::ofstream(icon) << "icon";
  const GUID product = {0x4b657374, 0x7275, 0x4d00, {0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07}};
  const GUID component = {0x4b657374, 0x7275, 0x4d01, {0x80, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}};
  const std::wstring descriptor = advertised::Packed(product) + L"Player>" + advertised::Packed(component);

  const fs::path plain = dir.Path() / "Plain.lnk";
  ASSERT_TRUE(MakeShortcut(plain, icon.string()));
  EXPECT_TRUE(advertised::SameFile(ShortcutTarget(plain.wstring()), icon)) << "an ordinary shortcut: its own path";

  const fs::path link = dir.Path() / "Player.lnk";
  ASSERT_TRUE(advertised::MakeAdvertisedShortcut(link, icon, descriptor));
  {
    const advertised::InstalledComponent registered(product, component, installed.wstring());
    const std::wstring target = ShortcutTarget(link.wstring());
    EXPECT_TRUE(advertised::SameFile(target, installed)) << "the installed component, not the icon's file";
  }
  EXPECT_EQ(ShortcutTarget(link.wstring()), L"") << "a product that is not installed starts nothing";
}

}  // namespace
