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
  EXPECT_EQ(TrimControls(std::string_view("\0x", 2)), std::string_view("\0x", 2));
  EXPECT_EQ(TrimControls("   "), "");
}

TEST(Text, CaseInsensitiveEquality) {
  EXPECT_TRUE(EqualsIgnoreCase("WinLirc", "winlirc"));
  EXPECT_FALSE(EqualsIgnoreCase("WinLirc", "WinLirc "));
  EXPECT_EQ(ToLowerAscii("AbC-1"), "abc-1");
}

TEST(Text, StrictIntegerTable) {
  struct Case { const char* text; std::optional<int32_t> value; };
  const Case cases[] = {
      {"17", 17},          {"  -5", -5},       {"+3", 3},
      {"2147483647", 2147483647},              {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},            {"-2147483649", std::nullopt},
      {"", std::nullopt},  {" ", std::nullopt}, {"-", std::nullopt},
      {"x", std::nullopt}, {"17 ", std::nullopt}, {"0x10", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseStrictInt(c.text), c.value) << "'" << c.text << "'";
}

TEST(Text, FormatOneArgNeverInterpretsOtherDirectives) {
  EXPECT_EQ(FormatOneArg("It`s imposible to run ' %s '", "C:\\a.exe"),
            "It`s imposible to run ' C:\\a.exe '");
  EXPECT_EQ(FormatOneArg("100%% of %s", "x"), "100% of x");
  EXPECT_EQ(FormatOneArg("%d %n %s", "ok"), "%d %n ok");
  EXPECT_EQ(FormatOneArg("trailing %", "x"), "trailing %");
  EXPECT_EQ(FormatOneArg(L"%n ' %s ' %%", L"\u041f\u043b\u0435\u0435\u0440"), L"%n ' \u041f\u043b\u0435\u0435\u0440 ' %");
}
