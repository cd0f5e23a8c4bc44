#pragma once
// Process-wide paths of the host.
#include <string>

// Relative path of the selected receiver's menu file:
// "Drivers\" + driver name + "\DuMenu.ini".
std::string& DuMenuPath();
std::string MenuPathFor(const std::string& driverName);
