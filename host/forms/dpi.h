#pragma once
// Layouts are written in 96-DPI pixels and scaled to the DPI of the monitor
// a window stands on (the manifest declares per-monitor awareness).
#include <windows.h>

inline int ScaleForDpi(int pixels96, UINT dpi) { return MulDiv(pixels96, static_cast<int>(dpi), 96); }

// The DPI of window's monitor; the system DPI where the system cannot tell
// per window (before Windows 10), or for no window.
UINT WindowDpi(HWND window);

// The DPI of a display (GetDpiForMonitor, from Windows 8.1 on); the system
// DPI where the system cannot tell, or for no display.
UINT MonitorDpi(HMONITOR monitor);

// The window rectangle around a client rectangle, with the frame of dpi
// (AdjustWindowRectExForDpi; before Windows 10 1607, the system DPI's frame).
void AdjustFrameForDpi(RECT& frame, DWORD style, DWORD exStyle, UINT dpi);
// A system metric at dpi (GetSystemMetricsForDpi; before Windows 10 1607,
// the system DPI's metric).
int SystemMetricForDpi(int index, UINT dpi);
