/*
 * Turns stored virtual-key codes into the text the user reads and maps a navigation code to its
 * keypad twin, both through one table of pairs; KeyListText asks the caller's namer for every key
 * that has no name of Kestrum's own.
 */
#include "host/launch/key_names.h"

#include "host/launch/extended_keys.h"

namespace {
struct NavigationPair {
  int32_t navigation;
  int32_t keypad;
};
constexpr NavigationPair kNavigationKeys[] = {
    {45, 96},  {35, 97},  {40, 98},  {34, 99},  {37, 100}, {12, 101},
    {39, 102}, {36, 103}, {38, 104}, {33, 105}, {46, 110}, {144, 144},
};
constexpr int32_t kLeftWin = 91, kRightWin = 92;
}  // namespace

bool IsNavigationCode(int32_t code) {
  for (const NavigationPair& pair : kNavigationKeys) {
    if (pair.navigation == code) return true;
  }
  return false;
}

// Example: 36 without the flag returns 103 and with it 36; a code that is not in the table comes
// back unchanged.
int32_t ToKeypadKey(int32_t code, bool extended) {
  if (extended) return code;
  for (const NavigationPair& pair : kNavigationKeys) {
    if (pair.navigation == code) return pair.keypad;
  }
  return code;
}

std::wstring KeyListText(const std::vector<int32_t>& codes, const KeyNamer& nameOf) {
  std::wstring text;
  for (size_t i = 0; i < codes.size(); ++i) {
    if (i > 0) text += L"+";
    const int32_t code = codes[i];
    if (code == kLeftWin || code == kRightWin) {
      text += L"WinKey";
    } else if (const wchar_t* ownName = OwnKeyName(code)) {
      text += ownName;
    } else {
      text += nameOf(code, IsNavigationCode(code) || IsExtendedKey(code));
    }
  }
  return text;
}
