// Pictures of the running program for the README: the on-screen menu and
// each page of the settings window, taken off the screen under Wine.
//   screenshots.exe <folder>   writes menu.bmp, settings-<page>.bmp and,
//                              in Russian, settings-<page>-ru.bmp there
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/menu/menu_messages.h"
#include "host/settings_ui/settings_ids.h"
#include "host/tests/kestrum_process.h"
#include "host/tests/window_driver.h"
#include "testsupport/build_paths.h"

namespace {

constexpr unsigned kWait = 15000;

// The window's client area as it stands on the screen, as a 32-bit BMP
// file. Only the client area: without a window manager on the virtual
// display the title bar is not drawn.
bool SaveWindow(HWND window, const std::string& path) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  Sleep(400);  // the X server shows what was painted a moment later
  RECT r;
  GetClientRect(window, &r);
  MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots <folder>\n");
    return 2;
  }
  const std::string out = argv[1];
  KestrumFolder folder;
  folder.AddPlugin("plugin_thirtysix");
  folder.StoreMenuButtons("ThirtySix");
  folder.Write("Preferences.ini", "[Current Driver]\r\nCurrent Driver=ThirtySix\r\n");
  folder.Write("Drivers\\ThirtySix\\DuMenu.ini",
               "[Media player]\r\nExeFileName=C:\\Program Files\\Player\\player.exe\r\nVisible=1\r\n"
               "[Photos]\r\nExeFileName=C:\\Program Files\\Photos\\photos.exe\r\nVisible=1\r\n"
               "[Radio]\r\nExeFileName=C:\\Program Files\\Radio\\radio.exe\r\nVisible=1\r\n"
               "[Web browser]\r\nExeFileName=C:\\Program Files\\Browser\\browser.exe\r\nVisible=0\r\n");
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

  HWND languages = ControlById(settings, settings_ids::kLanguageList);
  const std::vector<std::wstring> names = ComboItems(languages);
  const auto russian = std::find(names.begin(), names.end(), L"Russian");
  if (russian == names.end()) return 1;
  PickComboItem(languages, static_cast<int>(russian - names.begin()));
  for (int i : {0, 1, 2}) {
    SelectTab(tabs, i);
    Sleep(500);
    if (!SaveWindow(settings, out + "\\settings-" + pages[i] + "-ru.bmp")) return 1;
  }
  return 0;
}
