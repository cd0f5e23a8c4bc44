#pragma once
// The remote of AVerTV Studio cards, shared by Studio307Link and
// Studio203Link: the button list and the decoding of the raw remote word.
#include <cstdint>
#include <optional>

#include "plugins/tuner_common/button_table.h"

extern const ButtonTable kAverButtons;

// The code of a raw remote word. Bit 0 selects the group: set, the code is
// 32 + (raw >> 6); clear, it is (raw >> 6) + 4 * bits 4..5 + 16 * bit 3.
// Bit 1 (a button is reported) and bit 2 do not enter it; the shift keeps the
// high bits, so raw words of 256 and more give codes beyond the table.
int32_t RemoteDataToCode(uint32_t raw);

// What one poll posts for the raw word it read: nothing unless bit 1 is set.
std::optional<int32_t> AverButtonFromRawWord(uint32_t raw);
