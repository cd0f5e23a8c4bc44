#pragma once
// What the menu's "Close <program>" row calls a program in front that has
// stopped answering: the name its menu entry gives it, else its window's
// title, else the name of the file it runs from. Blanks around a name do not
// count; with nothing to go by, the result is empty.
#include <string>

std::string UnansweringProgramName(const std::string& entry, const std::string& windowTitle,
                                   const std::string& programFile);
