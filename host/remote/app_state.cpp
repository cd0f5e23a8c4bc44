/*
 * Keeps the menu path in a function-local static, created on first use.
 */
#include "host/remote/app_state.h"

std::string& DuMenuPath() {
  static std::string path;
  return path;
}

std::string MenuPathFor(const std::string& driverName) { return "Drivers\\" + driverName + "\\DuMenu.ini"; }
