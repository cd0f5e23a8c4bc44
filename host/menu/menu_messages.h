#pragma once
// Messages the settings window sends (synchronously) to the on-screen menu.
// LParam points to consecutive 32-bit signed integers owned by the sender.
#include <windows.h>

inline constexpr UINT UM_TRAYNOTIFY = WM_USER;            // from the tray; LParam = mouse message
inline constexpr UINT UM_REBUILDMENU = WM_USER + 1;       // LParam 0
inline constexpr UINT UM_SETCOLOURS = WM_USER + 2;        // {active, passive, background}
inline constexpr UINT UM_SETCONTROLBUTTONS = WM_USER + 3; // {up, down, select, hide/show} codes
inline constexpr UINT UM_SETSPEEDANDROWS = WM_USER + 4;   // {timer interval ms, visible rows}
inline constexpr UINT UM_SETMENUDISPLAY = WM_USER + 5;    // {display choice: 0 main, -1 in front, n the n-th}
