#include "host/forms/dpi.h"

#include <string>

#include "host/forms/paint_scopes.h"
#include "win32/handles.h"
#include "win32/resolve_export.h"

namespace {

// Looked up by name: user32 has these from Windows 10 1607 on, and Kestrum
// still starts on Windows 7.
template <typename Function>
Function User32Function(const char* name) {
  return ResolveExport<Function>(GetModuleHandleW(L"user32.dll"), name);
}

}  // namespace

void AdjustFrameForDpi(RECT& frame, DWORD style, DWORD exStyle, UINT dpi) {
  using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = User32Function<AdjustForDpiFn>("AdjustWindowRectExForDpi");
  if (adjustForDpi && adjustForDpi(&frame, style, FALSE, exStyle, dpi)) return;
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
}

int SystemMetricForDpi(int index, UINT dpi) {
  using MetricForDpiFn = int(WINAPI*)(int, UINT);
  static const auto metricForDpi = User32Function<MetricForDpiFn>("GetSystemMetricsForDpi");
  return metricForDpi ? metricForDpi(index, dpi) : GetSystemMetrics(index);
}

namespace {

UINT SystemDpi() {
  const WindowDc screen(nullptr);
  const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSY);
  return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

UINT WindowDpi(HWND window) {
  // GetDpiForWindow exists from Windows 10 1607 on: look it up, so Kestrum
  // still starts on Windows 7.
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFn>("GetDpiForWindow");
  if (window && getDpiForWindow) {
    if (const UINT dpi = getDpiForWindow(window)) return dpi;
  }
  return SystemDpi();
}

UINT MonitorDpi(HMONITOR monitor) {
  // shcore.dll has it from Windows 8.1 on; loaded from the system folder by
  // its full path.
  static const ModuleHandleLeftAtExit shcore = [] {
    wchar_t system[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return ModuleHandleLeftAtExit();
    return ModuleHandleLeftAtExit(LoadLibraryW((std::wstring(system, length) + L"\\shcore.dll").c_str()));
  }();
  using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  static const auto getDpiForMonitor = ResolveExport<GetDpiForMonitorFn>(shcore.get(), "GetDpiForMonitor");
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  UINT x = 0, y = 0;
  if (monitor && getDpiForMonitor && SUCCEEDED(getDpiForMonitor(monitor, kEffectiveDpi, &x, &y)) && y != 0) {
    return y;
  }
  return SystemDpi();
}
