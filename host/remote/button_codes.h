#pragma once
// A posted press carries an unsigned code; the settings hold signed codes
// where -1 means "no button". These compare them so that -1 never matches a
// press of all ones.
#include <cstdint>
#include <vector>

bool SameCode(uint32_t pressed, int32_t code);
// The index of the first button whose code is pressed, or -1.
int32_t ButtonIndexOfCode(const std::vector<int32_t>& codes, uint32_t pressed);
