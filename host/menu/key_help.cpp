/*
 * Turns a receiver's buttons into help lines and joins them into one text. KeyHelpLines pairs each
 * button with the key table its code selects, and KeyHelpText puts the lines' Text one under
 * another.
 */
#include "host/menu/key_help.h"

std::wstring KeyHelpLine::Text() const { return Button + L" \u2014 " + Keys; }

std::vector<KeyHelpLine> KeyHelpLines(const std::vector<std::wstring>& buttonNames,
                                      const std::vector<int32_t>& buttonCodes,
                                      const std::vector<KeyTable>& tablesByCode, int32_t ownCode,
                                      const KeyNamer& nameOf) {
  std::vector<KeyHelpLine> lines;
  for (size_t index = 0; index < buttonCodes.size(); ++index) {
    const int32_t code = buttonCodes[index];
    // Skips the menu's own button and any code with no table, so a negative or too large code is
    // never used as an index.
    if (code == ownCode || code < 0 || static_cast<size_t>(code) >= tablesByCode.size()) continue;
    const KeyTable& table = tablesByCode[static_cast<size_t>(code)];
    if (table.Count() == 0) continue;
    std::wstring name = index < buttonNames.size() ? buttonNames[index] : std::wstring();
    if (name.empty()) name = L"#" + std::to_wstring(index);
    lines.push_back({std::move(name), KeyListText(table.Codes, nameOf)});
  }
  return lines;
}

std::wstring KeyHelpText(const std::vector<KeyHelpLine>& lines) {
  std::wstring text;
  for (const KeyHelpLine& line : lines) {
    if (!text.empty()) text += L"\n";
    text += line.Text();
  }
  return text;
}
