#pragma once
// The value encodings of Kestrum's configuration files: key lists, colours
// and Booleans. No file access here: the files themselves are read and
// written through SettingsRoot (settings_root.h).
//
// A key-list element that is not a decimal integer throws
// UserError("'<text>' is not a valid integer value").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/user_error.h"

// A key list ("17,67"): decimal virtual-key codes joined by commas. An empty
// last element is ignored ("17," is one code); any other element that is no
// decimal integer throws UserError naming it.
std::vector<int32_t> ParseKeyList(const std::string& keyList);

// Colour values: 0x00BBGGRR, or 0x80000000 + n for system colour n, stored as
// signed decimal (so system colours are negative).
inline constexpr int32_t kColourNone = 0x1FFFFFFF;
inline constexpr int32_t kColourDefault = 0x20000000;
bool IsSystemColour(int32_t colour);
// The COLOR_ index of a system colour (15 for -2147483633, the button face).
int32_t SystemColourIndex(int32_t colour);
int32_t SystemColour(int32_t index);

// The Boolean encoding: an integer, decimal or with the prefix "0x";
// non-zero is true; nothing when the text is no such number.
std::optional<bool> ParseIniBool(const std::string& text);
