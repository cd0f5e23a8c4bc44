// Pictures of the running program for the README: the on-screen menu, each
// page of the settings window, the list of the Start menu's programs and the
// list of a started program's keys, taken off the screen under Wine.
//   screenshots.exe <folder>   writes menu.bmp, menu-large.bmp,
//                              menu-full-screen.bmp, settings-<page>.bmp,
//                              settings-additional-large.bmp, guide-<step>.bmp,
//                              start-menu.bmp, key-help.bmp and, in
//                              Russian, settings-<page>-ru.bmp there
#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/menu/menu_messages.h"
#include "host/settings_ui/settings_ids.h"
#include "host/tests/support/kestrum_process.h"
#include "host/tests/support/window_driver.h"
#include "win32/com_apartment.h"
#include "win32/com_ref.h"
#include "testsupport/build_paths.h"

namespace {

constexpr unsigned kWait = 15000;

// What the screen shows in r, as a 32-bit BMP file.
bool SaveArea(const RECT& r, const std::string& path) {
  const std::vector<uint32_t> pixels = ScreenPixels(r);
  if (pixels.empty()) return false;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = r.right - r.left;
  header.biHeight = -(r.bottom - r.top);  // top row first, as ScreenPixels gives them
  header.biPlanes = 1;
  header.biBitCount = 32;
  const auto imageBytes = static_cast<DWORD>(pixels.size() * sizeof(uint32_t));
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + imageBytes;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&header), sizeof header);
  out.write(reinterpret_cast<const char*>(pixels.data()), imageBytes);
  return out.good();
}

// The window's client area as it stands on the screen. Only the client
// area: without a window manager on the virtual display the title bar is
// not drawn.
bool SaveWindow(HWND window, const std::string& path) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(400);  // the X server shows what was painted a moment later
  RECT r;
  GetClientRect(window, &r);
  MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
  return SaveArea(r, path);
}

// Shortcuts to some of Wine's own programs, for the Start menu's list, in a
// folder of their own that goes when the pictures are taken.
class StartMenuShortcuts {
 public:
  StartMenuShortcuts() {
    wchar_t programs[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_PROGRAMS, nullptr, SHGFP_TYPE_CURRENT, programs))) return;
    folder_ = std::filesystem::path(programs) / L"Kestrum screenshots";
    std::filesystem::create_directories(folder_);
    const std::pair<const wchar_t*, const wchar_t*> shortcuts[] = {
        {L"Notepad", L"C:\\windows\\notepad.exe"},
        {L"Minesweeper", L"C:\\windows\\system32\\winemine.exe"},
        {L"Internet Explorer", L"C:\\Program Files\\Internet Explorer\\iexplore.exe"},
        {L"Windows Media Player", L"C:\\Program Files\\Windows Media Player\\wmplayer.exe"},
        {L"WordPad", L"C:\\Program Files\\Windows NT\\Accessories\\wordpad.exe"},
        {L"Registry Editor", L"C:\\windows\\regedit.exe"},
    };
    for (const auto& [name, target] : shortcuts) {
      if (std::filesystem::exists(target)) Make(folder_ / (std::wstring(name) + L".lnk"), target);
    }
  }
  ~StartMenuShortcuts() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

 private:
  static void Make(const std::filesystem::path& file, const wchar_t* target) {
    ComRef<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid()))) {
      return;
    }
    ComRef<IPersistFile> persist;
    if (SUCCEEDED(link->SetPath(target)) && SUCCEEDED(link->QueryInterface(IID_IPersistFile, persist.PutVoid()))) {
      persist->Save(file.wstring().c_str(), TRUE);
    }
  }

  std::filesystem::path folder_;
};

// The Start menu's list, opened from the General page, with two programs
// ticked; cancelled afterwards, so nothing is added.
bool SaveStartMenuList(KestrumProcess& kestrum, HWND settings, const std::string& path) {
  Click(ControlById(settings, settings_ids::kStartMenuButton));
  HWND dialog = kestrum.WaitForWindowOfClass("TFormStartMenu", kWait);
  if (!dialog || !WaitForVisible(dialog, true, kWait)) return false;
  HWND list = ControlById(dialog, settings_ids::kStartMenuList);
  const std::vector<std::wstring> lines = ListViewColumn(list, 0);
  PressKey(list, VK_HOME);
  int at = 0;
  for (const wchar_t* name : {L"Minesweeper", L"Windows Media Player"}) {
    const auto found = std::find(lines.begin(), lines.end(), name);
    if (found == lines.end()) continue;
    for (; at < found - lines.begin(); ++at) PressKey(list, VK_DOWN);
    PressKey(list, VK_SPACE);
  }
  const bool saved = SaveWindow(dialog, path);
  PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  WaitForVisible(dialog, false, kWait);
  return saved;
}

// The list of keys that "Show keys" brings up over a started program.
bool SaveKeyHelp(KestrumProcess& kestrum, HWND menu, const std::string& path) {
  PressButton(28);  // the menu
  if (!WaitForVisible(menu, true, kWait)) return false;
  PressButton(33);  // down, to the radio
  PressButton(34);  // select: it starts
  HWND program = nullptr;
  for (unsigned waited = 0; !(program = FindWindowA("KestrumTestKeyLogger", nullptr)) && waited < kWait;
       waited += 100) {
    Sleep(100);
  }
  if (!program) return false;
  Sleep(1500);
  PressButton(20);  // "Show keys"
  HWND list = kestrum.WaitForWindowOfClass("KestrumKeyHelp", kWait);
  const bool saved = list && WaitForVisible(list, true, kWait) && SaveWindow(list, path);
  PressButton(20);
  PostMessageA(program, WM_CLOSE, 0, 0);
  return saved;
}

// The guide, opened with "Set up a remote..." over the HID remote: each of
// its four steps, the last with the menu it shows beside it.
bool SaveGuide(const std::string& out) {
  KestrumFolder folder;
  folder.AddPlugin("HidRemoteTestSeam");
  KestrumProcess kestrum(folder);
  HWND menu = kestrum.WaitForMenuWindow();
  if (!menu) return false;
  PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_LBUTTONDOWN);
  HWND settings = kestrum.WaitForWindowOfClass("TFormx", kWait);
  if (!settings || !WaitForVisible(settings, true, kWait)) return false;
  Click(ControlById(settings, settings_ids::kSetUpRemoteButton));
  HWND guide = kestrum.WaitForWindowOfClass("KestrumGuide", kWait);
  if (!guide || !WaitForVisible(guide, true, kWait)) return false;
  PostMessageW(settings, WM_CLOSE, 0, 0);
  // Top left, so that the menu of the last step stands beside it.
  SetWindowPos(guide, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
  Sleep(1500);  // the receiver's first state
  for (int step = 1; step <= 3; ++step) {
    if (step == 3) {
      HWND programs = ControlById(guide, settings_ids::kGuidePrograms);
      const std::vector<std::wstring> lines = ListBoxLines(programs);
      for (const wchar_t* name : {L"Minesweeper", L"Notepad"}) {
        const auto found = std::find(lines.begin(), lines.end(), name);
        if (found != lines.end()) ClickCheckBoxOf(programs, static_cast<int>(found - lines.begin()));
      }
    }
    if (!SaveWindow(guide, out + "\\guide-" + std::to_string(step) + ".bmp")) return false;
    Click(ControlById(guide, settings_ids::kGuideNext));
    kestrum.Settle();
  }
  if (!WaitForVisible(menu, true, kWait)) return false;
  RedrawWindow(guide, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(600);
  RECT guideArea, menuArea, both;
  GetClientRect(guide, &guideArea);
  MapWindowPoints(guide, HWND_DESKTOP, reinterpret_cast<POINT*>(&guideArea), 2);
  GetWindowRect(menu, &menuArea);
  UnionRect(&both, &guideArea, &menuArea);
  const bool saved = SaveArea(both, out + "\\guide-4.bmp");
  // The two programs stay out of the next run's menu: the folder goes.
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots <folder>\n");
    return 2;
  }
  const std::string out = argv[1];
  const ComApartment com;
  const StartMenuShortcuts shortcuts;
  KestrumFolder folder;
  folder.AddPlugin("plugin_thirtysix");
  folder.StoreMenuButtons("ThirtySix", 35, 33, 34, 28, 20);
  folder.Write("Preferences.ini", "[Current Driver]\r\nCurrent Driver=ThirtySix\r\n");
  // The radio is a program that takes keys; it and the player have some
  // assigned.
  const std::string keys = "0=13\r\n1=32\r\n2=39\r\n3=37\r\n5=17,80\r\n6=173\r\n7=175\r\n8=174\r\n";
  const std::string radio = folder.AddProgram("key_logger", "apps\\radio.exe");
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini",
               "[Media player]\r\nExeFileName=C:\\Program Files\\Player\\player.exe\r\nVisible=1\r\n" + keys +
                   "[Photos]\r\nExeFileName=C:\\Program Files\\Photos\\photos.exe\r\nVisible=1\r\n"
                   "[Radio]\r\nExeFileName=" +
                   radio + "\r\nVisible=1\r\n" + keys +
                   "[Web browser]\r\nExeFileName=C:\\Program Files\\Browser\\browser.exe\r\nVisible=0\r\n"
                   // Wine's own programs, for their icons in the Large menu,
                   // and a name longer than a row.
                   "[Minesweeper]\r\nExeFileName=C:\\windows\\system32\\winemine.exe\r\nVisible=1\r\n"
                   "[Notepad]\r\nExeFileName=notepad.exe\r\nVisible=1\r\n"
                   "[Internet Explorer with the family's bookmarks and the TV guide]\r\n"
                   "ExeFileName=C:\\Program Files\\Internet Explorer\\iexplore.exe\r\nVisible=1\r\n");
  std::filesystem::create_directories(folder.Path("localization"));
  for (const char* language : {"English", "Russian"}) {
    std::filesystem::copy_file(StageDir() + "\\localization\\" + language + ".ini",
                               folder.Path(std::string("localization\\") + language + ".ini"));
  }
  KestrumProcess kestrum(folder);
  HWND menu = kestrum.WaitForMenuWindow();
  if (!menu) return 1;
  Sleep(1000);
  PressButton(28);
  PressButton(33);
  if (!WaitForVisible(menu, true, kWait) || !SaveWindow(menu, out + "\\menu.bmp")) return 1;
  PressButton(28);
  WaitForVisible(menu, false, kWait);
  // Before the settings window shows: while it is in front, presses are its.
  if (!SaveKeyHelp(kestrum, menu, out + "\\key-help.bmp")) return 1;

  PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_LBUTTONDOWN);
  HWND settings = kestrum.WaitForWindowOfClass("TFormx", kWait);
  if (!settings || !WaitForVisible(settings, true, kWait)) return 1;
  HWND tabs = ControlById(settings, settings_ids::kPageControl);
  const char* pages[] = {"general", "additional", "localization", "information"};
  for (int i = 0; i < 4; ++i) {
    SelectTab(tabs, i);
    Sleep(500);
    if (!SaveWindow(settings, out + "\\settings-" + pages[i] + ".bmp")) return 1;
  }
  SelectTab(tabs, 0);
  if (!SaveStartMenuList(kestrum, settings, out + "\\start-menu.bmp")) return 1;

  // The Large and Full screen menu, chosen on the Additional page, in the
  // colours a new user starts with. The colour boxes list "Custom..." and
  // then the standard colours in their order: Black is item 1, Yellow 12,
  // White 16.
  SelectTab(tabs, 1);
  PickComboItem(ControlById(settings, settings_ids::kActiveBox), 12);
  PickComboItem(ControlById(settings, settings_ids::kPassiveBox), 16);
  PickComboItem(ControlById(settings, settings_ids::kBackgroundBox), 1);
  HWND sizes = ControlById(settings, settings_ids::kMenuSizeList);
  for (const auto& [item, name] : {std::pair<int, const char*>{1, "menu-large"}, {2, "menu-full-screen"}}) {
    PickComboItem(sizes, item);
    Sleep(500);
    if (item == 1 && !SaveWindow(settings, out + "\\settings-additional-large.bmp")) return 1;
    TakeForeground();  // presses are the settings window's while it is in front
    PressButton(28);
    PressButton(33);
    if (!WaitForVisible(menu, true, kWait) || !SaveWindow(menu, out + "\\" + name + ".bmp")) return 1;
    PressButton(28);
    WaitForVisible(menu, false, kWait);
  }
  // Back to the look of the other pictures: Classic, navy (item 5), sky
  // blue (18) and cream (19).
  PickComboItem(sizes, 0);
  PickComboItem(ControlById(settings, settings_ids::kActiveBox), 5);
  PickComboItem(ControlById(settings, settings_ids::kPassiveBox), 18);
  PickComboItem(ControlById(settings, settings_ids::kBackgroundBox), 19);
  SelectTab(tabs, 0);

  HWND languages = ControlById(settings, settings_ids::kLanguageList);
  const std::vector<std::wstring> names = ComboItems(languages);
  const auto russian = std::find(names.begin(), names.end(), L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439");
  if (russian == names.end()) return 1;
  PickComboItem(languages, static_cast<int>(russian - names.begin()));
  for (int i : {0, 1, 2}) {
    SelectTab(tabs, i);
    Sleep(500);
    if (!SaveWindow(settings, out + "\\settings-" + pages[i] + "-ru.bmp")) return 1;
  }
  PostMessageW(menu, WM_CLOSE, 0, 0);
  kestrum.WaitForExit(kWait);  // one copy at a time
  return SaveGuide(out) ? 0 : 1;
}
