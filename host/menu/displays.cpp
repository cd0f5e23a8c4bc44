/*
 * Lists the monitors as Display records, each with its work area, full bounds, handle and a
 * readable name, and picks where the on-screen menu goes. ListDisplays either asks the system or
 * returns what a lister set through ListDisplaysWith gives. MenuPlaceOf passes the displays' areas
 * and, for the front-display choice, the foreground window's display to ChooseMenuDisplay. When
 * that picks nothing, the menu falls back to the primary screen's size.
 */
#include "host/menu/displays.h"

namespace {

ScreenRect ToScreenRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK AddDisplay(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  // Returning TRUE even here keeps the enumeration going; the monitor is just left out.
  if (!GetMonitorInfoW(monitor, &info)) return TRUE;
  Display display;
  display.area = {ToScreenRect(info.rcWork), (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
  display.bounds = ToScreenRect(info.rcMonitor);
  display.monitor = monitor;
  display.name = info.szDevice;
  // The first device under the adapter's is the monitor plugged into it.
  DISPLAY_DEVICEW device{};
  device.cb = sizeof device;
  // The name stays the adapter's device name unless the monitor's own description is non-empty.
  if (EnumDisplayDevicesW(info.szDevice, 0, &device, 0) && device.DeviceString[0] != L'\0') {
    display.name = device.DeviceString;
  }
  reinterpret_cast<std::vector<Display>*>(list)->push_back(std::move(display));
  return TRUE;
}

DisplayLister standInLister = nullptr;

}  // namespace

void ListDisplaysWith(DisplayLister lister) { standInLister = lister; }

std::vector<Display> ListDisplays() {
  // A lister that has been set replaces the system's enumeration entirely; setting it back to null
  // restores that enumeration.
  if (standInLister != nullptr) return standInLister();
  std::vector<Display> displays;
  EnumDisplayMonitors(nullptr, nullptr, AddDisplay, reinterpret_cast<LPARAM>(&displays));
  return displays;
}

std::vector<DisplayArea> AreasOf(const std::vector<Display>& displays) {
  std::vector<DisplayArea> areas;
  for (const Display& display : displays) areas.push_back(display.area);
  return areas;
}

std::optional<size_t> DisplayOfWindow(const std::vector<Display>& displays, HWND window) {
  if (!window) return std::nullopt;
  // A window on no monitor gives null, which matches no listed display.
  const HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTONULL);
  for (size_t i = 0; i < displays.size(); ++i) {
    if (displays[i].monitor == monitor) return i;
  }
  return std::nullopt;
}

MenuPlace MenuPlaceOf(int32_t choice) {
  const std::vector<Display> displays = ListDisplays();
  const std::optional<size_t> front =
      choice == kMenuOnFrontDisplay ? DisplayOfWindow(displays, GetForegroundWindow()) : std::nullopt;
  if (const auto chosen = ChooseMenuDisplay(AreasOf(displays), choice, front)) {
    // The chosen index is valid for displays as well, because AreasOf keeps the displays' order.
    return {displays[*chosen].area.work, displays[*chosen].bounds};
  }
  // The fallback uses the same rectangle, from 0,0 to the screen's width and height, for both the
  // work area and the bounds.
  const ScreenRect screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  return {screen, screen};
}
