/*
 * Tests the shared text helpers and counted names against fixed inputs: truncation at 255
 * characters, control trimming, ASCII case folding, strict integer parsing, and the two formatters
 * that accept only one placeholder.
 */
#include <gtest/gtest.h>

#include "common/counted_name.h"
#include "common/text.h"

TEST(CountedName, KeepsAtMost255CharactersAndRoundTrips) {
  CountedName name;
  SetCountedName(name, "KEY_UP");
  EXPECT_EQ(name.Length, 6);
  EXPECT_EQ(CountedNameText(name), "KEY_UP");

  SetCountedName(name, std::string(300, 'x'));
  EXPECT_EQ(name.Length, 255);
  EXPECT_EQ(CountedNameText(name), std::string(255, 'x'));

  SetCountedName(name, "");
  EXPECT_EQ(CountedNameText(name), "");
}

TEST(Text, TrimControlsDropsCodes1To32ButNotNul) {
  EXPECT_EQ(TrimControls(" \t\r\nname  \n"), "name");
  EXPECT_EQ(TrimLeftControls("  a b "), "a b ");
  // NUL is code 0, outside 1 to 32, so the leading NUL stops the left trim, the trailing x stops
  // the right trim, and both characters are kept.
  EXPECT_EQ(TrimControls(std::string_view("\0x", 2)), std::string_view("\0x", 2));
  EXPECT_EQ(TrimControls("   "), "");
}

TEST(Text, CaseInsensitiveEquality) {
  EXPECT_TRUE(EqualsIgnoreCase("WinLirc", "winlirc"));
  EXPECT_FALSE(EqualsIgnoreCase("WinLirc", "WinLirc "));
  EXPECT_EQ(ToLowerAscii("AbC-1"), "abc-1");
}

// The edges of the range: 2147483648 is accepted only after a minus sign, because the parser
// allows one more than INT32_MAX before negating. Trailing blanks, hex prefixes and a bare sign
// are refused.
TEST(Text, StrictIntegerTable) {
  struct Case {
    const char* text;
    std::optional<int32_t> value;
  };
  // clang-format off
  const Case cases[] = {
      {"17", 17},          {"  -5", -5},       {"+3", 3},
      {"2147483647", 2147483647},              {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},            {"-2147483649", std::nullopt},
      {"", std::nullopt},  {" ", std::nullopt}, {"-", std::nullopt},
      {"x", std::nullopt}, {"17 ", std::nullopt}, {"0x10", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ParseStrictInt(c.text), c.value) << "'" << c.text << "'";
}

TEST(Text, FormatOneArgNeverInterpretsOtherDirectives) {
  EXPECT_EQ(FormatOneArg("It`s imposible to run ' %s '", "C:\\a.exe"), "It`s imposible to run ' C:\\a.exe '");
  EXPECT_EQ(FormatOneArg("100%% of %s", "x"), "100% of x");
  // %d and %n are copied untouched; only %s and %% are rewritten.
  EXPECT_EQ(FormatOneArg("%d %n %s", "ok"), "%d %n ok");
  // A lone % at the end has no second character, so it is copied as it stands.
  EXPECT_EQ(FormatOneArg("trailing %", "x"), "trailing %");
  EXPECT_EQ(FormatOneArg(L"%n ' %s ' %%", L"\u041f\u043b\u0435\u0435\u0440"),
            L"%n ' \u041f\u043b\u0435\u0435\u0440 ' %");
}

TEST(Text, MessageTextsHoldOnePlaceholderAndNoOtherDirective) {
  struct Case {
    const wchar_t* format;
    const wchar_t* expected;  // null: the text breaks the rule
  };
  // %S is accepted like %s. A second placeholder, a type, width or index directive, or a trailing
  // % makes the whole text yield nothing.
  const Case cases[] = {
      {L"Item ' %s ' already exists in menu", L"Item ' Player ' already exists in menu"},
      {L"\u041f\u0443\u043d\u043a\u0442 ' %S ' \u0443\u0436\u0435 \u0435\u0441\u0442\u044c",
       L"\u041f\u0443\u043d\u043a\u0442 ' Player ' \u0443\u0436\u0435 \u0435\u0441\u0442\u044c"},
      {L"no placeholder at all", L"no placeholder at all"},
      {L"100%% sure about %s", L"100% sure about Player"},
      {L"%%s is literal", L"%s is literal"},
      {L"", L""},
      {L"%s and %s", nullptr},
      {L"%d items", nullptr},
      {L"%0:s", nullptr},
      {L"%-10s", nullptr},
      {L"%n", nullptr},
      {L"ends with %", nullptr},
  };
  for (const Case& c : cases) {
    const auto formatted = FormatMessageText(c.format, L"Player");
    if (c.expected) {
      ASSERT_TRUE(formatted.has_value()) << testing::PrintToString(std::wstring(c.format));
      EXPECT_EQ(*formatted, c.expected);
    } else {
      EXPECT_FALSE(formatted.has_value()) << testing::PrintToString(std::wstring(c.format));
    }
  }
  // The %% is taken as an escaped percent followed by a plain s, so only the first %s and the %S
  // count: 2.
  EXPECT_EQ(PlaceholderCount(L"' %s ' and %%s and %S"), 2u);
  // %d is a directive but not a placeholder, so the count is 0.
  EXPECT_EQ(PlaceholderCount(L"50%% %d"), 0u);
}
