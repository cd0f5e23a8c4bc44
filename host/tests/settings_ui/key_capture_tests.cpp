/*
 * Checks how a captured key press becomes a stored code list and a shown text, and how a stored
 * list reads back as text. ToKeypadKey turns a navigation code without the extended flag into its
 * keypad code. CapturedCode picks the stored code from the message key, the layout's key and the
 * flag. CaptureKey prefixes held modifiers in a fixed order and builds both a "+"-joined text and
 * a comma-separated list. KeyListText rebuilds the text from a list through a caller-supplied
 * naming function.
 */
#include "host/settings_ui/key_capture.h"

#include <gtest/gtest.h>

TEST(KeyCapture, NavigationKeysWithoutTheExtendedFlagAreKeypadKeys) {
  const struct {
    int32_t code;
    bool extended;
    int32_t stored;
  } cases[] = {
      {36, false, 103},   // keypad 7 with Num Lock off
      {103, false, 103},  // keypad 7 with Num Lock on
      {36, true, 36},     // the dedicated Home key
      {45, false, 96},   {46, false, 110},  {12, false, 101},
      {33, false, 105},  {144, false, 144},  // Num Lock is itself either way
      {65, false, 65},   {46, true, 46},
  };
  // Worked cases: 36 without the flag is stored as 103, the same as keypad 7 with Num Lock on,
  // while 36 with the flag stays 36; 144 and 65 pass through unchanged.
  for (const auto& c : cases) EXPECT_EQ(ToKeypadKey(c.code, c.extended), c.stored) << c.code << " " << c.extended;
}

// WinKey always comes first, as 91, even for the right Windows key (92). A modifier pressed alone
// ends the text with "+" and the list with ",".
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
      {17, 17, true, L"Right Ctrl", {false, false, true, false}, L"Ctrl+", "17,"},   // Ctrl alone
      {18, 18, false, L"Alt", {true, true, false, false}, L"Alt+Shift+", "18,16,"},  // Shift held, Alt pressed
      {92, 92, true, L"Right Windows", {false, false, false, true}, L"WinKey+", "91,"},
      {36, 36, false, L"Num 7", {}, L"Num 7", "103"},
      {36, 36, true, L"Home", {}, L"Home", "36"},
      {112, 112, false, L"F1", {false, false, true, false}, L"Ctrl+F1", "17,112"},
  };
  for (const auto& c : cases) {
    const CapturedKeys captured = CaptureKey(c.messageKey, c.scanKey, c.extended, c.name, c.held);
    EXPECT_EQ(captured.Text, c.text) << c.list;
    EXPECT_EQ(captured.List, c.list);
  }
}

// The naming function tells Home from Num 7 only by the flag, so the text depends on which flag
// KeyListText passes.
TEST(KeyCapture, AStoredListReadsWithTheSystemsNames) {
  const auto nameOf = [](int32_t code, bool extended) {
    if (code == 36) return std::wstring(extended ? L"Home" : L"Num 7");
    if (code == 17) return std::wstring(L"Ctrl");
    return std::wstring(1, static_cast<wchar_t>(code));
  };
  EXPECT_EQ(KeyListText({91, 17, 65}, nameOf), L"WinKey+Ctrl+A");
  // 92 reads as WinKey, the same as 91.
  EXPECT_EQ(KeyListText({92}, nameOf), L"WinKey");
  EXPECT_EQ(KeyListText({36}, nameOf), L"Home") << "a navigation code is the dedicated key";
  // An empty list gives empty text.
  EXPECT_EQ(KeyListText({}, nameOf), L"");
}

// Without the E0 prefix the media keys' scan codes are letters', Print
// Screen's is keypad *'s and keypad /'s is /'s: an extended key other than
// the navigation keys is stored as the message's own key.
TEST(KeyCapture, ExtendedKeysAreStoredAsTheirOwnKeysWithAName) {
  const struct {
    int32_t messageKey;
    int32_t scanKey;  // what the layout maps the scan code to, E0 dropped
    bool extended;
    const wchar_t* systemName;
    const char* list;
    const wchar_t* text;
  } cases[] = {
      {175, 66, true, L"B", "175", L"Volume Up"},
      {174, 67, true, L"", "174", L"Volume Down"},
      {173, 68, true, L"", "173", L"Volume Mute"},
      {179, 71, true, L"G", "179", L"Play/Pause"},
      {178, 74, true, L"", "178", L"Stop"},
      {176, 80, true, L"", "176", L"Next Track"},
      {177, 81, true, L"", "177", L"Previous Track"},
      {166, 0, true, L"", "166", L"Browser Back"},
      {44, 106, true, L"Prnt Scrn", "44", L"Prnt Scrn"},
      {93, 0, true, L"Application", "93", L"Application"},
      {111, 191, true, L"Num /", "111", L"Num /"},
      {13, 13, true, L"Num Enter", "13", L"Num Enter"},
      {36, 36, true, L"Home", "36", L"Home"},  // navigation keys as before
      {36, 36, false, L"Num 7", "103", L"Num 7"},
      {144, 144, true, L"Num Lock", "144", L"Num Lock"},
      {191, 191, false, L"/", "191", L"/"},
  };
  for (const auto& c : cases) {
    // CapturedCode alone decides the stored code: 175 with layout key 66 and the flag set gives
    // 175, not 66, while 36 without the flag gives 103.
    EXPECT_EQ(CapturedCode(c.messageKey, c.scanKey, c.extended), std::stoi(c.list)) << c.list;
    // For media keys the system's name is ignored, so "B" for 175 still reads "Volume Up".
    const CapturedKeys captured = CaptureKey(c.messageKey, c.scanKey, c.extended, c.systemName, {});
    EXPECT_EQ(captured.List, c.list);
    EXPECT_EQ(captured.Text, c.text) << c.list;
  }
  // Modifiers still prefix an extended key, giving 17 followed by 175.
  const CapturedKeys withCtrl = CaptureKey(175, 66, true, L"B", {false, false, true, false});
  EXPECT_EQ(withCtrl.Text, L"Ctrl+Volume Up");
  EXPECT_EQ(withCtrl.List, "17,175");
}

TEST(KeyCapture, StoredExtendedKeysReadWithTheirNames) {
  // Records every (code, flag) pair the naming function is asked for.
  std::vector<std::pair<int32_t, bool>> asked;
  const auto nameOf = [&](int32_t code, bool extended) {
    asked.emplace_back(code, extended);
    return std::wstring(L"#") + std::to_wstring(code);
  };
  // A file written before: the same codes read as before.
  EXPECT_EQ(KeyListText({17, 66}, nameOf), L"#17+#66");
  // 175 is named without asking the naming function at all.
  EXPECT_EQ(KeyListText({175}, nameOf), L"Volume Up");
  EXPECT_EQ(KeyListText({16, 179}, nameOf), L"#16+Play/Pause");
  EXPECT_EQ(KeyListText({44, 111, 103}, nameOf), L"#44+#111+#103");
  // 44 and 111 are asked with the flag set and 103 without it, so the system names them as the
  // keys they were captured from.
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, bool>>{
                       {17, false}, {66, false}, {16, false}, {44, true}, {111, true}, {103, false}}));
}
