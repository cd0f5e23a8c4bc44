#pragma once
// Where WinLIRC keeps its remote description: HKLM\Software\Lirc, value
// "conf". Empty when there is no such value or it is not a text.
#include <string>

std::string FindDescriptionFile();
