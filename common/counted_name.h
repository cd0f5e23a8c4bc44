#pragma once
// The name format that crosses every plug-in boundary: 256 bytes, the first
// holding the number of characters (0 to 255), then the characters in the
// ANSI code page. Bytes after the count are never read.
#include <cstdint>
#include <string>
#include <string_view>

struct CountedName {
  unsigned char Length = 0;
  char Chars[255] = {};
};
static_assert(sizeof(CountedName) == 256, "the contract fixes 256 bytes");

// Stores text, cut to its first 255 characters.
void SetCountedName(CountedName& name, std::string_view text);
std::string CountedNameText(const CountedName& name);
