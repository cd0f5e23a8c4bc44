#pragma once
// The system's displays as the menu's placement sees them.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/menu/menu_display.h"

struct Display {
  DisplayArea area;
  ScreenRect bounds;  // the whole display, for its size in the list of choices
  HMONITOR monitor = nullptr;
  std::wstring name;  // the monitor's own name where the driver gives one, else the device's
};

// Every display, in the system's order (EnumDisplayMonitors).
std::vector<Display> ListDisplays();
// Makes ListDisplays answer lister's list instead of the system's (null:
// the system's again), so that the tests see several displays where Wine
// shows one.
using DisplayLister = std::vector<Display> (*)();
void ListDisplaysWith(DisplayLister lister);
std::vector<DisplayArea> AreasOf(const std::vector<Display>& displays);

// The display that holds most of window, nothing when the window is none or
// lies on no display.
std::optional<size_t> DisplayOfWindow(const std::vector<Display>& displays, HWND window);

// The display the menu and its companions show on for the stored choice
// (the program in front is the foreground window): its work area, which
// they centre on, and the whole display, which a full-screen menu covers.
// The whole primary screen should the system list no display.
struct MenuPlace {
  ScreenRect work;
  ScreenRect display;
};
MenuPlace MenuPlaceOf(int32_t choice);
inline ScreenRect MenuWorkArea(int32_t choice) { return MenuPlaceOf(choice).work; }
