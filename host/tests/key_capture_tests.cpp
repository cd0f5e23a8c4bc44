/*
 * Tests how the settings screen records a key: ToKeypadKey turns a navigation code that arrived
 * without the extended flag into its keypad code, CaptureKey puts the held modifiers before the
 * pressed key as display text and a comma-separated code list, and KeyListText turns such a list
 * back into text through a naming function the caller supplies. Every case writes the modifiers in
 * the order WinKey, Ctrl, Alt, Shift.
 */
#include "host/settings_ui/key_capture.h"

#include <gtest/gtest.h>

TEST(KeyCapture, NavigationKeysWithoutTheExtendedFlagAreKeypadKeys) {
  const struct {
    int32_t code;
    bool extended;
    int32_t stored;
  } cases[] = {
      {36, false, 103},  // keypad 7 with Num Lock off
      {103, false, 103}, // keypad 7 with Num Lock on
      {36, true, 36},    // the dedicated Home key
      {45, false, 96},   {46, false, 110}, {12, false, 101}, {33, false, 105},
      {144, false, 144}, // Num Lock is itself either way
      {65, false, 65},   {46, true, 46},
  };
  for (const auto& c : cases) EXPECT_EQ(ToKeypadKey(c.code, c.extended), c.stored) << c.code << " " << c.extended;
}

TEST(KeyCapture, ModifiersPrefixTheKeyInTheirOrder) {
  const struct {
    int32_t messageKey;
    int32_t scanKey;
    bool extended;
    const wchar_t* name;
    HeldModifiers held;
    const wchar_t* text;
    const char* list;
  } cases[] = {
      {65, 65, false, L"A", {true, true, true, false}, L"Ctrl+Alt+Shift+A", "17,18,16,65"},
      {65, 65, false, L"A", {true, true, true, true}, L"WinKey+Ctrl+Alt+Shift+A", "91,17,18,16,65"},
      {17, 17, true, L"Right Ctrl", {false, false, true, false}, L"Ctrl+", "17,"},  // Ctrl alone
      {18, 18, false, L"Alt", {true, true, false, false}, L"Alt+Shift+", "18,16,"},  // Shift held, Alt pressed
      {92, 92, true, L"Right Windows", {false, false, false, true}, L"WinKey+", "91,"},
      {36, 36, false, L"Num 7", {}, L"Num 7", "103"},
      {36, 36, true, L"Home", {}, L"Home", "36"},
      {112, 112, false, L"F1", {false, false, true, false}, L"Ctrl+F1", "17,112"},
  };
  for (const auto& c : cases) {
    // A pressed modifier shows only through the held flags, so its text ends in "+" and its list
    // in ","; the right Windows key, 92, is stored as the generic 91.
    const CapturedKeys captured = CaptureKey(c.messageKey, c.scanKey, c.extended, c.name, c.held);
    EXPECT_EQ(captured.Text, c.text) << c.list;
    EXPECT_EQ(captured.List, c.list);
  }
}

TEST(KeyCapture, AStoredListReadsWithTheSystemsNames) {
  const auto nameOf = [](int32_t code, bool extended) {
    if (code == 36) return std::wstring(extended ? L"Home" : L"Num 7");
    if (code == 17) return std::wstring(L"Ctrl");
    return std::wstring(1, static_cast<wchar_t>(code));
  };
  // Both 91 and 92 read as WinKey rather than as nameOf's one-character fallback, so KeyListText
  // names the Windows keys itself.
  EXPECT_EQ(KeyListText({91, 17, 65}, nameOf), L"WinKey+Ctrl+A");
  EXPECT_EQ(KeyListText({92}, nameOf), L"WinKey");
  EXPECT_EQ(KeyListText({36}, nameOf), L"Home") << "a navigation code is the dedicated key";
  EXPECT_EQ(KeyListText({}, nameOf), L"");
}
