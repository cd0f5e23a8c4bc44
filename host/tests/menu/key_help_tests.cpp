// The lines of the "Show keys" list: what each remote button sends while a
// started program runs.
#include "host/menu/key_help.h"

#include <gtest/gtest.h>

namespace {

// The system's names of a few keys, as an English layout gives them.
std::wstring EnglishName(int32_t code, bool extended) {
  // clang-format off
  switch (code) {
    case 13: return extended ? L"Num Enter" : L"Enter";
    case 17: return L"Ctrl";
    case 16: return L"Shift";
    case 36: return extended ? L"Home" : L"Num 7";
    default: return std::wstring(1, static_cast<wchar_t>(code));
  }
  // clang-format on
}

KeyTable Keys(std::vector<int32_t> codes) { return KeyTable{std::move(codes)}; }

std::vector<std::wstring> Texts(const std::vector<KeyHelpLine>& lines) {
  std::vector<std::wstring> texts;
  for (const KeyHelpLine& line : lines) texts.push_back(line.Text());
  return texts;
}

}  // namespace

TEST(KeyHelp, OneLinePerButtonWithKeysInTheReceiversOrderNamedByTheButtonItPosts) {
  // Buttons 0..5; the receiver posts code 3 for button 1 and code 1 for
  // button 3, so a button's line shows the keys of the code it posts.
  const std::vector<std::wstring> names{L"OK", L"Button 1", L"Up", L"Button 3", L"Mute", L"Button 5"};
  const std::vector<int32_t> codes{0, 3, 2, 1, 4, 5};
  std::vector<KeyTable> tables(6);
  tables[0] = Keys({13});
  tables[1] = Keys({36});
  tables[3] = Keys({17, 80});
  tables[5] = Keys({17, 16, 83});
  EXPECT_EQ(Texts(KeyHelpLines(names, codes, tables, -1, EnglishName)),
            (std::vector<std::wstring>{L"OK \u2014 Enter", L"Button 1 \u2014 Ctrl+P", L"Button 3 \u2014 Home",
                                       L"Button 5 \u2014 Ctrl+Shift+S"}));
  const std::vector<KeyHelpLine> lines = KeyHelpLines(names, codes, tables, -1, EnglishName);
  EXPECT_EQ(lines[1].Button, L"Button 1");
  EXPECT_EQ(lines[1].Keys, L"Ctrl+P");
}

TEST(KeyHelp, TheShowKeysButtonCodesOutsideTheTablesAndEmptyTablesGiveNoLine) {
  const struct {
    const char* why;
    std::vector<int32_t> codes;  // of buttons "A", "B", "C"
    int32_t ownCode;
    std::vector<std::wstring> lines;
  } cases[] = {
      {"all three", {0, 1, 2}, -1, {L"A \u2014 X", L"B \u2014 Y", L"C \u2014 Ctrl+Z"}},
      {"the Show keys button sends nothing", {0, 1, 2}, 1, {L"A \u2014 X", L"C \u2014 Ctrl+Z"}},
      {"a code beyond the tables", {0, 7, 2}, -1, {L"A \u2014 X", L"C \u2014 Ctrl+Z"}},
      {"a negative code", {-1, 1, 2}, -1, {L"B \u2014 Y", L"C \u2014 Ctrl+Z"}},
      {"two buttons posting one code send the same keys", {2, 2, 3}, -1, {L"A \u2014 Ctrl+Z", L"B \u2014 Ctrl+Z"}},
  };
  const std::vector<KeyTable> tables{Keys({88}), Keys({89}), Keys({17, 90}), Keys({})};
  for (const auto& c : cases) {
    EXPECT_EQ(Texts(KeyHelpLines({L"A", L"B", L"C"}, c.codes, tables, c.ownCode, EnglishName)), c.lines) << c.why;
  }
}

TEST(KeyHelp, AButtonWithoutANameIsNamedByItsNumberAndTheTextHasOneLineEach) {
  const std::vector<KeyHelpLine> lines =
      KeyHelpLines({L"Power"}, {0, 1}, {Keys({65}), Keys({91, 66})}, -1, EnglishName);
  EXPECT_EQ(Texts(lines), (std::vector<std::wstring>{L"Power \u2014 A", L"#1 \u2014 WinKey+B"}));
  EXPECT_EQ(KeyHelpText(lines), L"Power \u2014 A\n#1 \u2014 WinKey+B");
  EXPECT_EQ(KeyHelpText({}), L"");
  EXPECT_TRUE(KeyHelpLines({}, {}, {}, -1, EnglishName).empty());
}
