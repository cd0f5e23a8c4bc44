// The one conversion between code pages and UTF-16.
#include "win32/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct RoundTrip {
  const char* name;
  UINT codePage;
  std::string bytes;
  std::wstring wide;
};

class CodePageRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(CodePageRoundTrip, WidensAndNarrowsToTheSameText) {
  const RoundTrip& row = GetParam();
  EXPECT_EQ(Widen(row.bytes, row.codePage), row.wide);
  EXPECT_EQ(Narrow(row.wide, row.codePage), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CodePageRoundTrip,
    testing::Values(RoundTrip{"Empty", 1252, "", L""}, RoundTrip{"Ascii", 1252, "Notepad HD", L"Notepad HD"},
                    RoundTrip{"WesternUmlaut", 1252, "M\xE4rz", L"M\u00E4rz"},
                    RoundTrip{"Cyrillic", 1251, "\xCC\xE5\xED\xFE", L"\u041C\u0435\u043D\u044E"},
                    RoundTrip{"Utf8", CP_UTF8, "\xD0\x9C\xC3\xA4\xF0\x9F\x98\x80", L"\u041C\u00E4\U0001F600"},
                    // Bytes past a NUL are text too: the length decides.
                    RoundTrip{"InnerNul", 1252, std::string("a\0b", 3), std::wstring(L"a\0b", 3)}),
    [](const testing::TestParamInfo<RoundTrip>& info) { return info.param.name; });

// A character the code page lacks becomes '?', never a look-alike: a best
// fit would turn "ā" into "a" and "∞" into "8".
TEST(CodePage, NarrowReplacesWhatTheCodePageLacksWithoutBestFit) {
  EXPECT_EQ(Narrow(L"\u0101\u221E", 1252), "??");
  EXPECT_EQ(Narrow(L"x\u041C", 1252), "x?");
}

TEST(CodePage, TheDefaultCodePageIsTheSystemsAnsiCodePage) {
  const std::wstring text = L"Preferences \u00E4\u041C";
  EXPECT_EQ(Narrow(text), Narrow(text, GetACP()));
  EXPECT_EQ(Widen("abc \xE4"), Widen("abc \xE4", GetACP()));
}

struct Exactness {
  const char* name;
  std::wstring wide;
  bool exact;
};
class NarrowExactlyCases : public testing::TestWithParam<Exactness> {};

TEST_P(NarrowExactlyCases, SaysWhetherTheTextWouldComeBackTheSame) {
  std::string ansi = "stale";
  EXPECT_EQ(NarrowExactly(GetParam().wide, ansi), GetParam().exact);
  EXPECT_EQ(ansi, Narrow(GetParam().wide));
  if (GetParam().exact) {
    EXPECT_EQ(Widen(ansi), GetParam().wide);
  }
}

// No ANSI code page holds a character beyond the basic plane.
INSTANTIATE_TEST_SUITE_P(Texts, NarrowExactlyCases,
                         testing::Values(Exactness{"Empty", L"", true}, Exactness{"Ascii", L"Notepad", true},
                                         Exactness{"BeyondTheBasicPlane", L"a\U0001F600", false}),
                         [](const testing::TestParamInfo<Exactness>& info) { return info.param.name; });

}  // namespace
