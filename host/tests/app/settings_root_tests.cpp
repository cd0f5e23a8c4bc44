// Where Kestrum.exe keeps what it writes: a copy whose folder holds no
// Preferences.ini (an installed one) writes only under the user's
// %APPDATA%\Kestrum\, a portable copy beside itself, and an earlier
// version's settings in a folder the user cannot write are copied once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "host/tests/support/settings_fixture.h"
#include "testsupport/build_paths.h"
#include "win32/code_page.h"
#include "win32/handles.h"

namespace {
using namespace settings_ids;
namespace fs = std::filesystem;

constexpr unsigned kWait = kSettingsWait;
const std::string kMenu = "Drivers\\ThirtySix\\DuMenu.ini";
const std::string kPlayerMenu = "[Player]\r\nExeFileName=C:\\Programs\\player.exe\r\nVisible=1\r\n3=17,67\r\n";

// A folder in which nothing new can be made, while the files in it can
// still be written: the case only the probe file tells apart. The tests run
// as root, whom neither the read-only attribute nor the folder's modes stop,
// so the folder is made immutable with chattr, a Unix program that Wine
// starts like any other (but gives no handle to wait on: the folder's
// answer is waited for instead); undone when the object goes.
class FolderTakingNoNewFile {
 public:
  explicit FolderTakingNoNewFile(std::string folder) : folder_(std::move(folder)), unixPath_(UnixPath(folder_)) {
    locked_ = !unixPath_.empty() && Chattr("+i") && WaitUntil([&] { return !TakesANewFile(); }, 15000);
  }
  ~FolderTakingNoNewFile() {
    // Also when the lock came too late to count: nothing stays immutable.
    if (!unixPath_.empty() && Chattr("-i")) WaitUntil([&] { return TakesANewFile(); }, 15000);
    // A probe open as the lock came could not be deleted on its close.
    for (int probe = 0; probe < probes_; ++probe) DeleteFileA(ProbePath(probe).c_str());
  }
  FolderTakingNoNewFile(const FolderTakingNoNewFile&) = delete;
  FolderTakingNoNewFile& operator=(const FolderTakingNoNewFile&) = delete;
  bool Locked() const { return locked_; }

 private:
  static std::string UnixPath(const std::string& folder) {
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return "";
    char* path = toUnix(std::filesystem::path(folder).wstring().c_str());
    if (path == nullptr) return "";
    std::string result = path;
    HeapFree(GetProcessHeap(), 0, path);
    return result;
  }
  bool Chattr(const char* change) const {
    std::string command = std::string("Z:\\usr\\bin\\chattr ") + change + " \"" + unixPath_ + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
      return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
  }
  // Each probe a new name: one that was open as the lock came stays behind
  // (the folder no longer lets it go), and opening it again would not count.
  std::string ProbePath(int probe) const { return folder_ + "\\made-by-the-test-" + std::to_string(probe); }
  bool TakesANewFile() {
    const std::string probe = ProbePath(probes_++);
    const HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
  }

  std::string folder_;
  std::string unixPath_;
  int probes_ = 0;
  bool locked_ = false;
};

int IndexOf(HWND combo, const std::wstring& text) {
  const auto items = ComboItems(combo);
  const auto at = std::find(items.begin(), items.end(), text);
  return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

const std::string kButtons = "[MenuControlButtons]\r\nUp=35\r\nDown=33\r\nSelected=34\r\nHideShow=28\r\n";

// The installer's marker, HKLM\Software\Kestrum's Install_Dir naming a
// folder, for as long as it lives.
class InstallMarker {
 public:
  explicit InstallMarker(const std::string& folder) {
    RegistryKey key;
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kestrum", 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Put(),
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key.get(), "Install_Dir", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                             static_cast<DWORD>(folder.size() + 1)),
              ERROR_SUCCESS);
  }
  ~InstallMarker() {
    RegistryKey key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Kestrum", 0, KEY_SET_VALUE, key.Put()) == ERROR_SUCCESS) {
      RegDeleteValueA(key.get(), "Install_Dir");
    }
  }
  InstallMarker(const InstallMarker&) = delete;
  InstallMarker& operator=(const InstallMarker&) = delete;
};

class SettingsRootTest : public SettingsWindowTest {
 protected:
  void Launch(const std::string& receiver) {
    kestrum = std::make_unique<KestrumProcess>(folder);
    menu = kestrum->WaitForMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Polled(receiver); }, kWait)) << "start-up is over";
  }
  void Stop() {
    PostMessageW(menu, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kestrum->WaitForExit(kWait));
    EXPECT_EQ(kestrum->ExitCode(), 0u);
    kestrum.reset();
    pollsSeen.clear();
  }
  void CopyLanguages() {
    for (const char* name : {"English", "Russian"}) {
      fs::create_directories(folder.Path("localization"));
      fs::copy_file(StageDir() + "\\localization\\" + name + ".ini",
                    folder.Path(std::string("localization\\") + name + ".ini"));
    }
  }

  UserSettings user;
};

// As a user would change an installed copy: an entry added and edited, the
// receiver switched, a colour and the language picked. Every file goes to
// the user's root; the program folder is the same before and after.
TEST_F(SettingsRootTest, AnInstalledCopyWritesEverythingUnderTheUsersFolderAndNothingBesideItself) {
  // As an installer leaves it: no Preferences.ini beside the program.
  fs::remove(folder.Path("Preferences.ini"));
  CopyLanguages();
  folder.AddPlugin("plugin_thirtysix");
  folder.AddPlugin("plugin_thirty");
  folder.Write(kMenu, kPlayerMenu);  // a menu file beside the program is not the user's
  const auto before = FolderContents(folder.Path());
  user.Write("Drivers\\ThirtySix\\Preferences.ini",
             "[MenuControlButtons]\r\nUp=35\r\nDown=33\r\nSelected=34\r\nHideShow=28\r\n");
  user.Write("Preferences.ini", "[Current Driver]\r\nCurrent Driver=ThirtySix\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch("ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_TRUE(Lines().empty()) << "the user's own menu starts empty";

  HWND dialog = OpenDialog(kAddButton);
  ASSERT_NE(dialog, nullptr);
  Retype(ControlById(dialog, kNameField), L"Radio");
  Retype(ControlById(dialog, kPathField), L"C:\\Programs\\radio.exe");
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  dialog = OpenDialog(kEditButton);
  ASSERT_NE(dialog, nullptr);
  Retype(ControlById(dialog, kNameField), L"Radio HD");
  ASSERT_TRUE(Confirm(dialog));
  Settle();
  EXPECT_EQ(Lines(), Wide({"Radio HD"}));

  SelectTab(Control(kPageControl), kAdditionalTab);
  PickComboItem(Control(kActiveBox), IndexOf(Control(kActiveBox), L"Red"));
  SelectTab(Control(kPageControl), kLocalizationTab);
  PickComboItem(Control(kLanguageList), IndexOf(Control(kLanguageList), L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439"));
  Settle();
  PickComboItem(Control(kReceiverList), ReceiverIndex(L"Thirty"));
  // Its menu is empty: the offer to copy this one is declined.
  const HWND offer = kestrum->WaitForMessageBox("Kestrum", kWait);
  ASSERT_NE(offer, nullptr);
  PostMessageA(offer, WM_COMMAND, IDNO, 0);
  Settle();
  ASSERT_TRUE(WaitUntil([&] { return Polled("Thirty"); }, kWait)) << "the receiver was switched";
  ASSERT_NO_FATAL_FAILURE(Stop());

  EXPECT_EQ(FolderContents(folder.Path()), before) << "nothing written beside the program";
  const std::string preferences = user.Read("Preferences.ini");
  EXPECT_NE(preferences.find("Current Driver=Thirty\r\n"), std::string::npos) << preferences;
  EXPECT_NE(preferences.find("ActiveMenuItem=255\r\n"), std::string::npos) << preferences;
  EXPECT_NE(preferences.find("Language=Russian\r\n"), std::string::npos) << preferences;
  EXPECT_EQ(preferences.find("MenuSize"), std::string::npos) << "a root from before keeps the Classic menu";
  EXPECT_EQ(user.Read(kMenu), "[Radio HD]\r\nExeFileName=C:\\Programs\\radio.exe\r\nVisible=1\r\n");
  EXPECT_NE(user.Read("Drivers\\Thirty\\Preferences.ini").find("[MenuControlButtons]"), std::string::npos)
      << "the new receiver's buttons are stored in its folder under the user's root";
}

TEST_F(SettingsRootTest, APortableCopyKeepsWritingBesideItselfAndLeavesTheUsersFolderAlone) {
  folder.Write(kMenu, kPlayerMenu);
  ASSERT_NO_FATAL_FAILURE(Start({"plugin_thirtysix"}, "ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(Lines(), Wide({"Player"}));
  ClickCheckBoxOf(entryList, EntryLine(0));
  Settle();
  EXPECT_NE(folder.Read(kMenu).find("Visible=0"), std::string::npos);
  EXPECT_FALSE(user.Exists()) << "a portable copy leaves nothing on the PC it runs on";
}

// An earlier version kept its settings beside the program, where the user
// can no longer write: they are copied to the user's root at the first
// start, and from then on the copy is the user's and the originals are left
// alone.
TEST_F(SettingsRootTest, AnEarlierVersionsSettingsAreCopiedOnceAndThenLeftAlone) {
  const std::string oldPreferences =
      "[Current Driver]\r\nCurrent Driver=ThirtySix\r\n[ColorScheme]\r\nActiveMenuItem=255\r\n";
  const std::string oldButtons = "[MenuControlButtons]\r\nUp=35\r\nDown=33\r\nSelected=34\r\nHideShow=28\r\n";
  folder.AddPlugin("plugin_thirtysix");
  folder.Write("Preferences.ini", oldPreferences);
  folder.Write(kMenu, kPlayerMenu);
  folder.Write("Drivers\\ThirtySix\\Preferences.ini", oldButtons);
  ASSERT_TRUE(SetFileAttributesA(folder.Path("Preferences.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  const auto before = FolderContents(folder.Path());

  ASSERT_NO_FATAL_FAILURE(Launch("ThirtySix"));
  EXPECT_EQ(user.Read("Preferences.ini"), oldPreferences);
  EXPECT_EQ(user.Read(kMenu), kPlayerMenu);
  // The copy is the one the start-up stores the menu buttons in: the four
  // kept, and "Show keys" and "Back to the menu", which the earlier version
  // lacked, as none.
  EXPECT_EQ(user.Read("Drivers\\ThirtySix\\Preferences.ini"), oldButtons + "KeyHelp=-1\r\nBackToMenu=-1\r\n");
  EXPECT_EQ(MenuRowsShown(), std::vector<std::string>{"Player"}) << "the copied menu is the one shown";
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  ClickCheckBoxOf(entryList, EntryLine(0));
  Settle();
  EXPECT_NE(user.Read(kMenu).find("Visible=0"), std::string::npos) << "the copy takes the change";
  ASSERT_NO_FATAL_FAILURE(Stop());
  EXPECT_EQ(FolderContents(folder.Path()), before) << "the originals are left alone";

  // Copied once: a later start keeps the user's copy as it is.
  SetFileAttributesA(folder.Path("Preferences.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
  folder.Write(kMenu, kPlayerMenu + "[Later]\r\nExeFileName=C:\\later.exe\r\n");
  ASSERT_TRUE(SetFileAttributesA(folder.Path("Preferences.ini").c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string userMenu = user.Read(kMenu);
  ASSERT_NO_FATAL_FAILURE(Launch("ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
  EXPECT_EQ(Lines(), Wide({"Player"}));
  EXPECT_EQ(user.Read(kMenu), userMenu);
  ASSERT_NO_FATAL_FAILURE(Stop());
  SetFileAttributesA(folder.Path("Preferences.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Preferences.ini opens for writing, but the folder takes no new file (and
// every write goes through a temporary file beside it): not a portable copy,
// so the settings are the user's copy, and the folder stays as it was.
TEST_F(SettingsRootTest, AFolderThatTakesNoNewFileIsNoPortableCopy) {
  const std::string oldPreferences = "[Current Driver]\r\nCurrent Driver=ThirtySix\r\n";
  folder.AddPlugin("plugin_thirtysix");
  folder.Write("Preferences.ini", oldPreferences);
  folder.Write(kMenu, kPlayerMenu);
  folder.StoreMenuButtons("ThirtySix");
  const auto before = FolderContents(folder.Path());
  {
    const FolderTakingNoNewFile locked(folder.Path());
    ASSERT_TRUE(locked.Locked()) << "chattr +i failed: the tests need root and a file system with immutable folders";
    ASSERT_NO_FATAL_FAILURE(Launch("ThirtySix"));
    EXPECT_EQ(user.Read("Preferences.ini"), oldPreferences) << "copied to the user's root";
    EXPECT_EQ(user.Read(kMenu), kPlayerMenu);
    ASSERT_NO_FATAL_FAILURE(OpenSettings(kGeneralTab));
    ClickCheckBoxOf(entryList, EntryLine(0));
    Settle();
    EXPECT_NE(user.Read(kMenu).find("Visible=0"), std::string::npos) << "the user's copy takes the change";
    ASSERT_NO_FATAL_FAILURE(Stop());
  }
  EXPECT_EQ(FolderContents(folder.Path()), before) << "the program's folder is left alone";
}
}  // namespace

// A user's first start: the menu is Large, in the strong colours, and the
// settings say so; the colours stay the user's to change.
TEST_F(SettingsRootTest, ANewSettingsRootStartsWithTheLargeMenuInStrongColours) {
  fs::remove(folder.Path("Preferences.ini"));
  folder.AddPlugin("plugin_thirtysix");
  user.Write(kMenu, kPlayerMenu);
  user.Write("Drivers\\ThirtySix\\Preferences.ini",
             "[MenuControlButtons]\r\nUp=35\r\nDown=33\r\nSelected=34\r\nHideShow=28\r\n");
  ASSERT_NO_FATAL_FAILURE(Launch("ThirtySix"));
  const std::string preferences = user.Read("Preferences.ini");
  for (const char* line :
       {"MenuSize=1\r\n", "ActiveMenuItem=65535\r\n", "PassiveMenuItem=16777215\r\n", "Background=0\r\n"}) {
    EXPECT_NE(preferences.find(line), std::string::npos) << line << preferences;
  }
  TakeForeground();
  PressButton(kHideShowCode);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  RECT shown{};
  GetWindowRect(menu, &shown);
  const int displayWidth = GetSystemMetrics(SM_CXSCREEN);
  EXPECT_GE((shown.right - shown.left) * 100, displayWidth * 40);
  EXPECT_LE((shown.right - shown.left) * 100, displayWidth * 60);
  // The highlighted row: a yellow bar.
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum->MenuRows(), RGB(0xFF, 0xFF, 0)); }, 0), 0);

  ASSERT_NO_FATAL_FAILURE(OpenSettings(kAdditionalTab));
  EXPECT_EQ(SendMessageW(Control(kMenuSizeList), CB_GETCURSEL, 0, 0), 1) << "Large";
  ASSERT_NO_FATAL_FAILURE(Stop());
}

// An installed copy run as administrator finds its folder writable, and an
// upgraded folder still holds an earlier version's Preferences.ini: the
// installer's marker, not the folder's state, keeps it to the user's
// folder. The same files without the marker are a portable copy.
TEST_F(SettingsRootTest, AnInstalledCopyKeepsToTheUsersFolderThoughItsOwnFolderCanBeWritten) {
  folder.AddPlugin("plugin_thirtysix");
  folder.AddPlugin("plugin_thirty");
  folder.StoreMenuButtons("ThirtySix");
  folder.StoreMenuButtons("Thirty");
  folder.Write("Preferences.ini", "[Current Driver]\r\nCurrent Driver=ThirtySix\r\n");
  user.Write("Preferences.ini", "[Current Driver]\r\nCurrent Driver=Thirty\r\n");
  user.Write("Drivers\\Thirty\\Preferences.ini", kButtons);
  const auto before = FolderContents(folder.Path());
  {
    const InstallMarker marker(folder.Path());
    ASSERT_NO_FATAL_FAILURE(Launch("Thirty")) << "the user's Preferences.ini names the receiver";
    ASSERT_NO_FATAL_FAILURE(Stop());
  }
  EXPECT_EQ(FolderContents(folder.Path()), before) << "nothing written beside the program";
  EXPECT_NE(user.Read("Drivers\\Thirty\\Preferences.ini").find("KeyHelp=-1"), std::string::npos)
      << "the start-up wrote to the user's folder";

  // Installed elsewhere: this copy is portable.
  const InstallMarker elsewhere("C:\\Program Files\\Kestrum");
  ASSERT_NO_FATAL_FAILURE(Launch("ThirtySix"));
  ASSERT_NO_FATAL_FAILURE(Stop());
  EXPECT_NE(folder.Read("Drivers\\ThirtySix\\Preferences.ini").find("KeyHelp=-1"), std::string::npos);
}

// A roaming folder that cannot be made (a file of its name stands there:
// the tests run as root, where permissions would not stop a write): the
// settings go to %LOCALAPPDATA%\Kestrum, and the user is told once.
TEST_F(SettingsRootTest, WhereTheApplicationDataFolderCannotBeUsedTheLocalOneIsAndTheUserIsToldOnce) {
  UserSettings local(CSIDL_LOCAL_APPDATA);
  fs::remove(folder.Path("Preferences.ini"));
  folder.AddPlugin("plugin_thirtysix");
  std::ofstream(user.Path(), std::ios::binary) << "not a folder";
  local.Write("Drivers\\ThirtySix\\Preferences.ini", kButtons);

  kestrum = std::make_unique<KestrumProcess>(folder);
  const HWND box = kestrum->WaitForMessageBox(std::wstring(L"Attention!"), kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxWideText(box),
            L"Kestrum cannot write to your application data folder and keeps your settings in " + Widen(local.Path()) +
                L"\\ instead, on this PC only");
  KestrumProcess::PressOk(box);
  menu = kestrum->WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return Polled("ThirtySix"); }, kWait));
  ASSERT_NO_FATAL_FAILURE(Stop());
  EXPECT_TRUE(local.Exists("Preferences.ini"));
  EXPECT_EQ(user.Read(""), "not a folder") << "the file in the way is left alone";

  // Told once: the local folder is the user's from now on.
  ASSERT_NO_FATAL_FAILURE(Launch("ThirtySix"));
  EXPECT_EQ(kestrum->FindWindowOfClass("#32770"), nullptr) << "no box this time";
  ASSERT_NO_FATAL_FAILURE(Stop());
}

// A portable copy in a folder whose name the ANSI code page cannot spell
// (Cyrillic and Georgian: no ANSI code page has both). The plug-in host and
// the settings open their files by ANSI path; Windows gives such a folder
// an ASCII short name, and Wine makes one up for every long name, so both
// reach the folder through it: the stored receiver's plug-in is found and
// polled, and the settings stay beside the program.
TEST(PortableCopy, InAFolderTheCodePageCannotSpellFindsItsPluginsAndKeepsItsSettings) {
  const std::wstring name = L"\u041a\u0435\u0441\u0442\u0440\u0443\u043c \u10e5\u10d0";
  std::string spelled;
  ASSERT_FALSE(NarrowExactly(name, spelled)) << "the code page spells the folder's name: no case to show";
  UserSettings user;
  KestrumFolder folder(name);
  folder.AddPlugin("plugin_thirtysix");
  folder.StoreMenuButtons("ThirtySix");
  folder.Write("Preferences.ini", "[Current Driver]\r\nCurrent Driver=ThirtySix\r\n");

  KestrumProcess kestrum(folder);
  const HWND menu = kestrum.WaitForMenuWindow();
  ASSERT_NE(menu, nullptr) << "no menu: the plug-ins were not found";
  const auto polled = [&] {
    return folder.Read("Drivers\\plugin_thirtysix.dll.log").find("poll") != std::string::npos;
  };
  EXPECT_TRUE(WaitUntil(polled, kWait)) << "the stored receiver's plug-in is polled";
  EXPECT_EQ(kestrum.FindWindowOfClass("#32770"), nullptr) << "no box about missing plug-ins or settings";
  PostMessageW(menu, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kestrum.WaitForExit(kWait));
  EXPECT_EQ(kestrum.ExitCode(), 0u);
  EXPECT_NE(folder.Read("Preferences.ini").find("Current Driver=ThirtySix\r\n"), std::string::npos);
  EXPECT_FALSE(user.Exists("Preferences.ini")) << "a portable copy writes nothing under the user's folder";
}
