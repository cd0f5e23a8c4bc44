#pragma once
// Remote buttons found by what their names say, for receivers whose
// buttons have known names: the buttons that steer the menu, preset; and
// the hot keys of a menu carried to another receiver's buttons of the same
// names.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Up, down, select, hide/show and "Show keys", in the order the menu's
// control record and the "Additional" page list them.
inline constexpr size_t kMenuButtonRoles = 5;
using MenuButtons = std::array<int32_t, kMenuButtonRoles>;  // button index, -1 for none

// The button of each role whose name says it is that role (the first in
// the role's order of names, then the first of the receiver's buttons of
// that name); -1 where the receiver has none.
MenuButtons PresetMenuButtons(const std::vector<std::string>& buttonNames);
// Whether every role that steers the menu (all but "Show keys") has a button.
bool SteersTheMenu(const MenuButtons& buttons);

// A hot-key table by the old receiver's button index, as a table by the new
// receiver's: each list goes to the new button of the same name (compared
// as ComparableButtonName does); lists of buttons the new receiver lacks
// are dropped.
std::vector<std::string> CarryKeysByName(const std::vector<std::string>& oldNames,
                                         const std::vector<std::string>& oldTable,
                                         const std::vector<std::string>& newNames);
