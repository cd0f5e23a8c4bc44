/*
 * Matches remote buttons to the menu's roles, and carries hot-key tables from one receiver to
 * another, by comparing button names in the form ComparableButtonName gives them. Each public
 * function first converts a whole name list to that form once, then looks names up with a linear
 * scan that returns the first matching index. Every index refers to a position in the caller's
 * list of button names, and -1 stands for no button.
 */
#include "host/settings_ui/button_matching.h"

#include <initializer_list>

#include "host/launch/default_keys.h"

namespace {

// The names of each role, most telling first. The HID remote has both a
// Start (the Media Center remote's green button) and a Menu button; Start
// is the one on the remotes it is mostly used with.
const std::initializer_list<const char*> kRoleNames[kMenuButtonRoles] = {
    {"up"}, {"down"}, {"ok", "select", "enter"}, {"start", "menu", "home"}, {"moreinfo", "info"}};

// Linear search: the first equal entry wins, so when a receiver has two buttons with the same
// comparable name, the lower index is the one found.
int32_t FindButton(const std::vector<std::string>& comparableNames, const std::string& name) {
  for (size_t i = 0; i < comparableNames.size(); ++i) {
    if (comparableNames[i] == name) return static_cast<int32_t>(i);
  }
  return -1;
}

std::vector<std::string> Comparable(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  out.reserve(names.size());
  for (const std::string& name : names) out.push_back(ComparableButtonName(name));
  return out;
}

}  // namespace

// Each role tries its names in order and stops at the first one the receiver has. For example,
// with names {"Up", "Down", "Enter"}, select tries "ok" and "select", misses both, and takes index
// 2 on "enter".
MenuButtons PresetMenuButtons(const std::vector<std::string>& buttonNames) {
  const std::vector<std::string> names = Comparable(buttonNames);
  MenuButtons buttons;
  // Roles whose names all miss stay at -1.
  buttons.fill(-1);
  for (size_t role = 0; role < kMenuButtonRoles; ++role) {
    for (const char* name : kRoleNames[role]) {
      buttons[role] = FindButton(names, name);
      if (buttons[role] >= 0) break;
    }
  }
  return buttons;
}

bool SteersTheMenu(const MenuButtons& buttons) {
  // role + 1 stops the loop before the last role, "Show keys", which may stay -1 without making
  // the result false.
  for (size_t role = 0; role + 1 < kMenuButtonRoles; ++role) {
    if (buttons[role] < 0) return false;
  }
  return true;
}

std::vector<std::string> CarryKeysByName(const std::vector<std::string>& oldNames,
                                         const std::vector<std::string>& oldTable,
                                         const std::vector<std::string>& newNames) {
  const std::vector<std::string> targets = Comparable(newNames);
  std::vector<std::string> table(newNames.size());
  // Runs only as far as the shorter of the old table and the old names, so entries beyond the
  // names are not carried.
  for (size_t i = 0; i < oldTable.size() && i < oldNames.size(); ++i) {
    // Empty lists carry nothing and never take a target slot.
    if (oldTable[i].empty()) continue;
    const std::string name = ComparableButtonName(oldNames[i]);
    if (name.empty()) continue;
    const int32_t target = FindButton(targets, name);
    // If two old buttons share a comparable name, the lower index keeps the slot, because a filled
    // slot is never overwritten.
    if (target >= 0 && table[static_cast<size_t>(target)].empty()) table[static_cast<size_t>(target)] = oldTable[i];
  }
  return table;
}
