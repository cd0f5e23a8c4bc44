#pragma once
// Messages the settings window sends (synchronously) to the on-screen menu.
// LParam points to consecutive 32-bit signed integers owned by the sender.
#include <windows.h>

#include <cstddef>
#include <cstdint>

inline constexpr UINT UM_TRAYNOTIFY = WM_USER;             // from the tray; LParam = mouse message
inline constexpr UINT UM_REBUILDMENU = WM_USER + 1;        // LParam 0
inline constexpr UINT UM_SETCOLOURS = WM_USER + 2;         // {active, passive, background}
inline constexpr UINT UM_SETCONTROLBUTTONS = WM_USER + 3;  // ControlButtonsRecord
inline constexpr UINT UM_SETSPEEDANDROWS = WM_USER + 4;    // {timer interval ms, visible rows}
inline constexpr UINT UM_SETMENUDISPLAY = WM_USER + 5;     // {display choice: 0 main, -1 in front, n the n-th}
inline constexpr UINT UM_SETMENUSIZE = WM_USER + 10;       // {0 Classic, 1 Large, 2 Full screen}
inline constexpr UINT UM_SETLONGPRESS = WM_USER + 11;      // {the long press's threshold, ms}

// UM_SETCONTROLBUTTONS's record: the button codes of the menu's controls,
// six consecutive 32-bit signed integers, -1 for no button. A record of
// only the first four or five (as the settings sent before "Show keys" and
// "Back to the menu") is still taken, without the buttons it lacks.
struct ControlButtonsRecord {
  int32_t Up;
  int32_t Down;
  int32_t Select;
  int32_t HideShow;
  int32_t KeyHelp;     // "Show keys": the list of a started program's keys
  int32_t BackToMenu;  // "Back to the menu": the menu over a running program
};
inline constexpr size_t kControlButtonCount = 6;
inline constexpr size_t kControlButtonsWithoutKeyHelp = 4;
static_assert(sizeof(ControlButtonsRecord) == kControlButtonCount * sizeof(int32_t), "no padding between codes");
static_assert(offsetof(ControlButtonsRecord, HideShow) == 12 && offsetof(ControlButtonsRecord, KeyHelp) == 16,
              "the codes in the order the settings send them");
