/*
 * Sends each press to the first destination whose condition holds, in priority order. For example,
 * with the menu hidden, no program followed, and Down pressed while the program in front has keys,
 * the press goes to Menu, because the menu's own buttons are checked before replay.
 */
#include "host/menu/press_route.h"

#include "host/remote/button_codes.h"

// KeyHelp and BackToMenu are left out, so they reach their own checks in RoutePress.
bool MenuControlCodes::IsMenuControl(uint32_t code) const {
  return SameCode(code, Up) || SameCode(code, Down) || SameCode(code, Select) || SameCode(code, HideShow);
}

PressDestination RoutePress(const PressSituation& situation, const MenuControlCodes& codes, uint32_t code) {
  if (situation.Learning) return PressDestination::Learning;
  if (situation.BoxOpen) return PressDestination::Box;
  if (situation.MenuVisible) return PressDestination::Menu;
  // With no entries there is no menu to show, and the press falls through to the checks below.
  if (SameCode(code, codes.BackToMenu) && situation.MenuHasEntries) return PressDestination::ShowMenu;
  if (situation.Mode == RemoteMode::Replaying) {
    // The press is used up whichever button it was.
    if (situation.ProgramEnded) return PressDestination::ReturnToMenu;
    if (SameCode(code, codes.KeyHelp)) return PressDestination::KeyList;
    return PressDestination::Replay;
  }
  // With no keys for the program in front, every button, Show keys included, goes to the menu.
  if (codes.IsMenuControl(code) || !situation.ProgramInFrontHasKeys) return PressDestination::Menu;
  if (SameCode(code, codes.KeyHelp)) return PressDestination::KeyList;
  return PressDestination::Replay;
}

const char* DestinationName(PressDestination destination) {
  switch (destination) {
    case PressDestination::Learning:
      return "Learning";
    case PressDestination::Box:
      return "Box";
    case PressDestination::Menu:
      return "Menu";
    case PressDestination::ShowMenu:
      return "ShowMenu";
    case PressDestination::ReturnToMenu:
      return "ReturnToMenu";
    case PressDestination::KeyList:
      return "KeyList";
    case PressDestination::Replay:
      return "Replay";
  }
  return "?";
}
