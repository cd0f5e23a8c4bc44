#pragma once
// What the end-to-end receiver tests share: a Kestrum folder whose receiver is
// a shipped plug-in, a menu of five visible entries, and a bounded wait for
// the menu to show given rows with the highlight on a given one.
#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/tests/support/kestrum_process.h"
#include "testsupport/build_paths.h"
#include "testsupport/tuner_plugin_harness.h"

namespace menu_under_remote {

using Rows = std::vector<std::string>;

constexpr unsigned kWait = 15000;
constexpr COLORREF kNavy = RGB(0, 0, 0x80);  // the highlighted row's text

// Five visible entries and a hidden one, which the menu leaves out.
inline std::string MenuFile() {
  return "[Player]\r\nExeFileName=C:\\nothing.exe\r\nVisible=1\r\n"
         "[Viewer]\r\nExeFileName=C:\\nothing.exe\r\nVisible=1\r\n"
         "[Hidden]\r\nExeFileName=C:\\nothing.exe\r\nVisible=0\r\n"
         "[Games]\r\nExeFileName=C:\\nothing.exe\r\nVisible=1\r\n"
         "[Radio]\r\nExeFileName=C:\\nothing.exe\r\nVisible=1\r\n"
         "[Photos]\r\nExeFileName=C:\\nothing.exe\r\nVisible=1\r\n";
}

// The lines of a log the test programs write (key_logger's), and how many
// are line.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t begin = 0;
  for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", begin)) {
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

inline int CountOf(const std::vector<std::string>& lines, const std::string& line) {
  int count = 0;
  for (const std::string& each : lines) count += each == line ? 1 : 0;
  return count;
}

// The buttons, by index, that steer the menu: up, down, select, hide/show.
struct MenuButtons {
  int Up, Down, Select, HideShow;
};

// A Kestrum folder whose only receiver is the shipped plug-in, with the menu
// file and the menu's buttons in the folder of the plug-in's driver name.
inline void UseShippedPlugin(const KestrumFolder& folder, const std::string& dll, const std::string& driverName,
                             const MenuButtons& buttons) {
  std::filesystem::copy_file(StageDir() + "\\Drivers\\" + dll, folder.Path("Drivers\\" + dll));
  folder.Write("Drivers\\" + driverName + "\\DuMenu.ini", MenuFile());
  folder.StoreMenuButtons(driverName, buttons.Up, buttons.Down, buttons.Select, buttons.HideShow);
}

// The menu window once start-up has built it (hidden) on its first three
// visible entries; null when that does not happen in time.
inline HWND WaitForBuiltMenu(KestrumProcess& kestrum) {
  const HWND menu = kestrum.WaitForMenuWindow();
  const Rows first{"Player", "Viewer", "Games"};
  if (!menu || !WaitUntil([&] { return kestrum.MenuRowTexts() == first; }, kWait)) return nullptr;
  return menu;
}

// Waits until the shown menu has these rows, highlighted drawn in navy. Only
// for a visible menu: the highlight is read off the screen.
inline bool WaitForMenu(KestrumProcess& kestrum, const Rows& rows, int highlighted) {
  return WaitUntil(
      [&] {
        const std::vector<MenuRowView> shown = kestrum.MenuRows();
        Rows texts;
        for (const MenuRowView& row : shown) texts.push_back(row.Text);
        return texts == rows && RowShowingColour(shown, kNavy) == highlighted;
      },
      kWait);
}

// The codes broadcast from now until code has been among them (all of them,
// in order), or until the time is up.
inline std::vector<int32_t> CodesPostedUntil(DuMessageCollector& posted, int32_t code) {
  std::vector<int32_t> codes;
  const ULONGLONG deadline = GetTickCount64() + kWait;
  for (;;) {
    for (int32_t taken : posted.Take()) codes.push_back(taken);
    for (int32_t seen : codes) {
      if (seen == code) return codes;
    }
    if (GetTickCount64() >= deadline) return codes;
    Sleep(20);
  }
}

// What the menu shows, for failure messages.
inline std::string Describe(KestrumProcess& kestrum) {
  const std::vector<MenuRowView> shown = kestrum.MenuRows();
  std::string text;
  for (const MenuRowView& row : shown) text += "[" + row.Text + "] ";
  return text + "highlight on row " + std::to_string(RowShowingColour(shown, kNavy));
}

}  // namespace menu_under_remote
