#include "host/forms/colour_table.h"

#include <algorithm>

namespace {

constexpr int32_t SystemColourValue(int32_t index) {
  return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index));
}

struct Entry {
  const char* name;  // without "cl"
  int32_t value;
};

// 0x00BBGGRR.
constexpr Entry kStandard[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};
constexpr Entry kExtended[] = {
    {"MoneyGreen", 0xC0DCC0}, {"SkyBlue", 0xF0CAA6}, {"Cream", 0xF0FBFF}, {"MedGray", 0xA4A0A0},
};
// The system colours by their COLOR_ index.
constexpr Entry kSystem[] = {
    {"ScrollBar", SystemColourValue(0)},
    {"Background", SystemColourValue(1)},
    {"ActiveCaption", SystemColourValue(2)},
    {"InactiveCaption", SystemColourValue(3)},
    {"Menu", SystemColourValue(4)},
    {"Window", SystemColourValue(5)},
    {"WindowFrame", SystemColourValue(6)},
    {"MenuText", SystemColourValue(7)},
    {"WindowText", SystemColourValue(8)},
    {"CaptionText", SystemColourValue(9)},
    {"ActiveBorder", SystemColourValue(10)},
    {"InactiveBorder", SystemColourValue(11)},
    {"AppWorkSpace", SystemColourValue(12)},
    {"Highlight", SystemColourValue(13)},
    {"HighlightText", SystemColourValue(14)},
    {"BtnFace", SystemColourValue(15)},
    {"BtnShadow", SystemColourValue(16)},
    {"GrayText", SystemColourValue(17)},
    {"BtnText", SystemColourValue(18)},
    {"InactiveCaptionText", SystemColourValue(19)},
    {"BtnHighlight", SystemColourValue(20)},
    {"3DDkShadow", SystemColourValue(21)},
    {"3DLight", SystemColourValue(22)},
    {"InfoText", SystemColourValue(23)},
    {"InfoBk", SystemColourValue(24)},
    {"HotLight", SystemColourValue(26)},
    {"GradientActiveCaption", SystemColourValue(27)},
    {"GradientInactiveCaption", SystemColourValue(28)},
    {"MenuHighlight", SystemColourValue(29)},
    {"MenuBar", SystemColourValue(30)},
};
constexpr int32_t kNone = 0x1FFFFFFF;
constexpr int32_t kDefault = 0x20000000;

}  // namespace

std::vector<NamedColour> ColourBoxColours(const ColourBoxStyle& style) {
  std::vector<NamedColour> colours;
  const std::string prefix = style.ClPrefix ? "cl" : "";
  const auto append = [&](const auto& group) {
    for (const Entry& entry : group) colours.push_back({prefix + entry.name, entry.value});
  };
  append(kStandard);
  append(kExtended);
  append(kSystem);
  if (style.NoneAndDefault) {
    colours.push_back({prefix + "None", kNone});
    colours.push_back({prefix + "Default", kDefault});
  }
  return colours;
}

int FindColour(const std::vector<NamedColour>& colours, int32_t value) {
  for (size_t i = 0; i < colours.size(); ++i) {
    if (colours[i].Value == value) return static_cast<int>(i);
  }
  return -1;
}

int32_t ClampSpeed(int32_t position) { return std::clamp<int32_t>(position, 0, 100); }

int32_t PollIntervalForSpeed(int32_t position) { return 100 - ClampSpeed(position) + 100; }
