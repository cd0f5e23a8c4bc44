/*
 * Holds the colour tables as key, value and plain-English name, and derives from them the list a
 * colour box shows, the keys the language files name, the plain names shown without a translation,
 * and a value's place in a list. None and Default are only ever appended last, so every other
 * colour has the same place in every box.
 */
#include "host/forms/colour_table.h"

namespace {

constexpr int32_t SystemColourValue(int32_t index) {
  // Sets the top bit: COLOR_WINDOW, index 5, becomes 0x80000005, negative as an int32_t.
  return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index));
}

// One row of a table; name is what NamedColour carries and what the language files key on.
struct Entry {
  const char* name;  // the key
  int32_t value;
  const char* plain;  // in plain English words
};

// 0x00BBGGRR.
// clang-format off
constexpr Entry kStandard[] = {
    {"Black", 0x000000, "Black"},
    {"Maroon", 0x000080, "Maroon"},
    {"Green", 0x008000, "Green"},
    {"Olive", 0x008080, "Olive"},
    {"Navy", 0x800000, "Navy"},
    {"Purple", 0x800080, "Purple"},
    {"Teal", 0x808000, "Teal"},
    {"Gray", 0x808080, "Grey"},
    {"Silver", 0xC0C0C0, "Silver"},
    {"Red", 0x0000FF, "Red"},
    {"Lime", 0x00FF00, "Lime green"},
    {"Yellow", 0x00FFFF, "Yellow"},
    {"Blue", 0xFF0000, "Blue"},
    {"Fuchsia", 0xFF00FF, "Fuchsia"},
    {"Aqua", 0xFFFF00, "Aqua"},
    {"White", 0xFFFFFF, "White"},
};
constexpr Entry kExtended[] = {
    {"MoneyGreen", 0xC0DCC0, "Money green"},
    {"SkyBlue", 0xF0CAA6, "Sky blue"},
    {"Cream", 0xF0FBFF, "Cream"},
    {"MedGray", 0xA4A0A0, "Medium grey"},
};
// The system colours by their COLOR_ index.
constexpr Entry kSystem[] = {
    {"ScrollBar", SystemColourValue(0), "Scroll bar"},
    {"Background", SystemColourValue(1), "Desktop"},
    {"ActiveCaption", SystemColourValue(2), "Active title bar"},
    {"InactiveCaption", SystemColourValue(3), "Inactive title bar"},
    {"Menu", SystemColourValue(4), "Menu"},
    {"Window", SystemColourValue(5), "Window"},
    {"WindowFrame", SystemColourValue(6), "Window frame"},
    {"MenuText", SystemColourValue(7), "Menu text"},
    {"WindowText", SystemColourValue(8), "Window text"},
    {"CaptionText", SystemColourValue(9), "Title bar text"},
    {"ActiveBorder", SystemColourValue(10), "Active border"},
    {"InactiveBorder", SystemColourValue(11), "Inactive border"},
    {"AppWorkSpace", SystemColourValue(12), "Application background"},
    {"Highlight", SystemColourValue(13), "Selection"},
    {"HighlightText", SystemColourValue(14), "Selected text"},
    {"BtnFace", SystemColourValue(15), "Button face"},
    {"BtnShadow", SystemColourValue(16), "Button shadow"},
    {"GrayText", SystemColourValue(17), "Greyed text"},
    {"BtnText", SystemColourValue(18), "Button text"},
    {"InactiveCaptionText", SystemColourValue(19), "Inactive title bar text"},
    {"BtnHighlight", SystemColourValue(20), "Button highlight"},
    {"3DDkShadow", SystemColourValue(21), "3D dark shadow"},
    {"3DLight", SystemColourValue(22), "3D light"},
    {"InfoText", SystemColourValue(23), "Tooltip text"},
    {"InfoBk", SystemColourValue(24), "Tooltip background"},
    {"HotLight", SystemColourValue(26), "Hot-tracked item"},
    {"GradientActiveCaption", SystemColourValue(27), "Active title bar gradient"},
    {"GradientInactiveCaption", SystemColourValue(28), "Inactive title bar gradient"},
    {"MenuHighlight", SystemColourValue(29), "Menu selection"},
    {"MenuBar", SystemColourValue(30), "Menu bar"},
};
// clang-format on
constexpr int32_t kNone = 0x1FFFFFFF;
// None and Default lie above the 24-bit range of plain colours and are positive, so they collide
// with neither plain nor system values; colour_box.cpp repeats both numbers.
constexpr int32_t kDefault = 0x20000000;
constexpr Entry kSpecial[] = {{"None", kNone, "None"}, {"Default", kDefault, "Default"}};

}  // namespace

std::vector<NamedColour> ColourBoxColours(const ColourBoxStyle& style) {
  std::vector<NamedColour> colours;
  const auto append = [&](const auto& group) {
    // Only keys and values are copied; PlainColourName looks the plain names up separately.
    for (const Entry& entry : group) colours.push_back({entry.name, entry.value});
  };
  append(kStandard);
  append(kExtended);
  append(kSystem);
  // Appended last, so None and Default never shift the places of the other colours.
  if (style.NoneAndDefault) append(kSpecial);
  return colours;
}

std::vector<std::string> ColourNameKeys() {
  std::vector<std::string> keys{kCustomColourKey};
  // Built with None and Default so that the languages name every key any box can show: Custom,
  // then 52 colours, 53 keys in all.
  for (const NamedColour& colour : ColourBoxColours({true})) keys.push_back(colour.Name);
  return keys;
}

std::string PlainColourName(const std::string& key) {
  if (key == kCustomColourKey) return "Custom...";
  const auto find = [&](const auto& group) -> const char* {
    for (const Entry& entry : group) {
      if (key == entry.name) return entry.plain;
    }
    return nullptr;
  };
  // All four lookups run before the loop; the first group that knows the key wins, and an unknown
  // key comes back unchanged.
  for (const char* found : {find(kStandard), find(kExtended), find(kSystem), find(kSpecial)}) {
    if (found) return found;
  }
  return key;
}

int FindColour(const std::vector<NamedColour>& colours, int32_t value) {
  // Linear, first match; the result is a place in colours, one less than the box's line for it.
  for (size_t i = 0; i < colours.size(); ++i) {
    if (colours[i].Value == value) return static_cast<int>(i);
  }
  return -1;
}
