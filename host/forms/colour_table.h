#pragma once
// The named colours a colour box lists: the standard sixteen, the extended
// four, the system colours (stored as 0x80000000 + their index, so
// negative), and "None" and "Default" where a box offers them.
#include <cstdint>
#include <string>
#include <vector>

struct NamedColour {
  std::string Name;  // the colour's key in the language files ("SkyBlue")
  int32_t Value;
};

struct ColourBoxStyle {
  bool NoneAndDefault = false;  // lists "None" and "Default"
};

// The language files' section of the colours' names, each under its key;
// "Custom" is the first item of every box, which opens the colour dialog.
inline constexpr char kColourNamesSection[] = "Colors";
inline constexpr char kCustomColourKey[] = "Custom";
// Every key a colour box shows, "Custom" first.
std::vector<std::string> ColourNameKeys();
// The name of a key in plain English words ("Sky blue", "Button face"),
// shown until a language names it; the key itself for a key of no colour.
std::string PlainColourName(const std::string& key);

// "Custom..." is not among them: a colour box puts it first itself.
std::vector<NamedColour> ColourBoxColours(const ColourBoxStyle& style);
// The place of value among colours, or -1 when it is none of them (it is
// then the box's custom colour).
int FindColour(const std::vector<NamedColour>& colours, int32_t value);
