#pragma once
// Where a remote press goes. One function decides it, in this order:
//   1. the settings window in front, learning a button for its lists;
//   2. an open message box of Kestrum's, which the menu's buttons answer;
//   3. the on-screen menu while it shows;
//   4. "Back to the menu", which shows the menu over a running program;
//   5. while a started program is followed: the menu comes back once it has
//      ended (the press used up); "Show keys" shows the list of keys over
//      it; every other button replays its keys, the menu's own included;
//   6. with no program followed and the menu hidden: the menu's buttons
//      steer the hidden menu (hide/show shows it); the others, and
//      "Show keys", go to the program in front when it has keys.
// The caller gathers the situation, asks RoutePress and carries it out.
#include <cstdint>

// The codes the menu window steers by from its creation until the settings
// send the buttons chosen for the receiver (UM_SETCONTROLBUTTONS).
inline constexpr int32_t kInitialUpCode = 35;
inline constexpr int32_t kInitialDownCode = 33;
inline constexpr int32_t kInitialSelectCode = 34;
inline constexpr int32_t kInitialHideShowCode = 28;

// The buttons that steer the menu, -1 for none.
struct MenuControlCodes {
  int32_t Up = kInitialUpCode;
  int32_t Down = kInitialDownCode;
  int32_t Select = kInitialSelectCode;
  int32_t HideShow = kInitialHideShowCode;
  int32_t KeyHelp = -1;     // "Show keys"
  int32_t BackToMenu = -1;  // "Back to the menu:"
  bool IsMenuControl(uint32_t code) const;
};

// What the menu window is doing with the remote: its mode is a value, not a
// handler swapped at run time.
enum class RemoteMode {
  Navigating,  // no program followed: the menu has the remote
  Replaying,   // a started (or brought forward) program is followed
};

struct PressSituation {
  bool Learning = false;  // the settings window is in front and takes buttons
  bool BoxOpen = false;   // one of Kestrum's message boxes waits for an answer
  bool MenuVisible = false;
  bool MenuHasEntries = false;
  RemoteMode Mode = RemoteMode::Navigating;
  bool ProgramEnded = false;           // Replaying: nothing of the followed program is left
  bool ProgramInFrontHasKeys = false;  // an entry of the program in front, or keys for all programs
};

enum class PressDestination {
  Learning,
  Box,
  Menu,          // navigation: up, down, select, hide/show
  ShowMenu,      // "Back to the menu"
  ReturnToMenu,  // the followed program has ended: the menu comes back, nothing else
  KeyList,       // "Show keys": show or hide the list of keys
  Replay,        // the keys of the program in front
};

PressDestination RoutePress(const PressSituation& situation, const MenuControlCodes& codes, uint32_t code);
// For tests and messages: "Learning", "Box", ...
const char* DestinationName(PressDestination destination);
