// Where a press goes, for every situation that decides it.
#include <gtest/gtest.h>

#include "host/menu/press_route.h"

namespace {
constexpr uint32_t kUp = 35, kDown = 33, kSelect = 34, kHideShow = 28, kKeys = 20, kBack = 21, kOther = 5;
MenuControlCodes Codes() {
  MenuControlCodes codes;
  codes.KeyHelp = kKeys;
  codes.BackToMenu = kBack;
  return codes;
}
// A situation from letters: L learning, B box, V menu visible, E menu has
// entries, R replaying, X followed program ended, K program in front has keys.
PressSituation Situation(const std::string& flags) {
  PressSituation s;
  const auto has = [&](char c) { return flags.find(c) != std::string::npos; };
  s.Learning = has('L');
  s.BoxOpen = has('B');
  s.MenuVisible = has('V');
  s.MenuHasEntries = has('E');
  s.Mode = has('R') ? RemoteMode::Replaying : RemoteMode::Navigating;
  s.ProgramEnded = has('X');
  s.ProgramInFrontHasKeys = has('K');
  return s;
}
}  // namespace

TEST(PressRoute, OneRouteForEveryPress) {
  const struct {
    const char* situation;
    uint32_t code;
    const char* destination;
  } cases[] = {
      // Learning comes first, then a box, then a visible menu.
      {"LBVERK", kOther, "Learning"},
      {"BVERK", kSelect, "Box"},
      {"BERX", kOther, "Box"},
      {"VERK", kOther, "Menu"},
      {"VERK", kBack, "Menu"},
      {"VE", kHideShow, "Menu"},
      // Back to the menu over a running program, or a hidden menu.
      {"ERK", kBack, "ShowMenu"},
      {"E", kBack, "ShowMenu"},
      {"R", kBack, "Replay"},  // no entries to show
      // A followed program: the menu's own buttons replay too.
      {"ERK", kOther, "Replay"},
      {"ER", kHideShow, "Replay"},
      {"ER", kSelect, "Replay"},
      {"ER", kKeys, "KeyList"},
      // Its end is noticed at the next press, any button but Back.
      {"ERX", kOther, "ReturnToMenu"},
      {"ERX", kKeys, "ReturnToMenu"},
      {"ERX", kHideShow, "ReturnToMenu"},
      {"ERX", kBack, "ShowMenu"},
      // Nothing followed, the menu hidden: its buttons steer it...
      {"EK", kHideShow, "Menu"},
      {"EK", kUp, "Menu"},
      {"EK", kDown, "Menu"},
      {"EK", kSelect, "Menu"},
      // ...and the others go to the program in front when it has keys.
      {"EK", kOther, "Replay"},
      {"EK", kKeys, "KeyList"},
      {"E", kOther, "Menu"},
      {"E", kKeys, "Menu"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(DestinationName(RoutePress(Situation(c.situation), Codes(), c.code)), c.destination)
        << c.situation << " code " << c.code;
  }
}

TEST(PressRoute, ButtonsThatAreNotSetMatchNoPress) {
  MenuControlCodes none{-1, -1, -1, -1, -1, -1};
  EXPECT_FALSE(none.IsMenuControl(0xFFFFFFFFu));
  EXPECT_STREQ(DestinationName(RoutePress(Situation("EK"), none, 0xFFFFFFFFu)), "Replay");
  EXPECT_STREQ(DestinationName(RoutePress(Situation("ER"), none, 0xFFFFFFFFu)), "Replay");
}
