#pragma once
// Key names as the keyboard layout in force spells them.
#include <cstdint>
#include <string>

// The system's name of the key at this virtual-key code, asked for its scan
// code with or without the extended-key flag (at most 24 characters).
std::wstring SystemKeyName(int32_t code, bool extended);
