#include "host/menu/menu_layout.h"

#include <gtest/gtest.h>

#include "host/menu/menu_model.h"

namespace {

// A stand-in for a font: every character as wide as a fixed share of the
// type height, the ellipsis one character.
std::function<int32_t(const std::wstring&)> FixedWidthFont(int32_t characterWidth) {
  return [characterWidth](const std::wstring& text) { return static_cast<int32_t>(text.size()) * characterWidth; };
}

// "ab", a character outside the basic plane as its two UTF-16 units, "cd";
// spelt out so that it is the same where wchar_t is 32 bits wide.
const std::wstring kGamepad{L'a', L'b', static_cast<wchar_t>(0xD83C), static_cast<wchar_t>(0xDFAE), L'c', L'd'};

const ScreenRect kFullHd{0, 0, 1920, 1080};
const ScreenRect kFullHdWork{0, 0, 1920, 1040};  // taskbar at the bottom

}  // namespace

TEST(MenuLayout, AStoredSizeNoVersionWroteIsClassic) {
  EXPECT_EQ(MenuSizeOfStored(std::nullopt), MenuSize::Classic);
  EXPECT_EQ(MenuSizeOfStored(0), MenuSize::Classic);
  EXPECT_EQ(MenuSizeOfStored(1), MenuSize::Large);
  EXPECT_EQ(MenuSizeOfStored(2), MenuSize::FullScreen);
  EXPECT_EQ(MenuSizeOfStored(3), MenuSize::Classic);
  EXPECT_EQ(MenuSizeOfStored(-1), MenuSize::Classic);
}

TEST(MenuLayout, LargeIsHalfTheWorkAreaWideAndTwoThirdsHighCentredAndFullScreenIsTheWholeDisplay) {
  EXPECT_EQ(LargeMenuFrame(MenuSize::Large, kFullHdWork, kFullHd), (ScreenRect{480, 173, 1440, 866}));
  EXPECT_EQ(LargeMenuFrame(MenuSize::FullScreen, kFullHdWork, kFullHd), kFullHd);
  const ScreenRect tvRight{1920, 0, 5760, 2160};
  EXPECT_EQ(LargeMenuFrame(MenuSize::Large, tvRight, tvRight), (ScreenRect{2880, 360, 4800, 1800}));
  EXPECT_EQ(LargeMenuFrame(MenuSize::FullScreen, tvRight, tvRight), tvRight);
}

// Rows for a height at a type size: the Large window of a 1920 x 1080
// display (960 x 693 client pixels) and the whole display, at 96 and 144
// DPI, with many entries and with one.
TEST(MenuLayout, RowsAreAsManyAsTheHeightHoldsAtTheTypeOfTheDpi) {
  struct Case {
    const char* what;
    int32_t width, height;
    uint32_t dpi;
    int32_t entries;
    int32_t typeHeight, rowsShown, rowsThatFit;
  } cases[] = {
      {"Large, 96 DPI, many entries", 960, 693, 96, 40, 53, 7, 7},
      {"Large, 96 DPI, one entry", 960, 693, 96, 1, 53, 1, 7},
      {"Large, 144 DPI, many entries", 960, 693, 144, 40, 80, 4, 4},
      {"Large, 144 DPI, one entry", 960, 693, 144, 1, 80, 1, 4},
      {"Full screen, 96 DPI: type grows with the height", 1920, 1080, 96, 40, 77, 7, 7},
      {"Full screen, 144 DPI", 1920, 1080, 144, 40, 80, 7, 7},
      {"Full screen, fewer entries than rows", 1920, 1080, 96, 3, 77, 3, 7},
      {"no entries", 960, 693, 96, 0, 53, 0, 7},
      {"a window lower than one row still has one", 400, 50, 96, 5, 53, 1, 1},
  };
  for (const Case& c : cases) {
    const LargeMenuLayout layout = LayOutLargeMenu(c.width, c.height, c.dpi, c.entries);
    EXPECT_EQ(layout.typeHeight, c.typeHeight) << c.what;
    EXPECT_EQ(static_cast<int32_t>(layout.rows.size()), c.rowsShown) << c.what;
    EXPECT_EQ(layout.rowsThatFit, c.rowsThatFit) << c.what;
    if (layout.rows.empty()) continue;
    // Each row holds its type, its icon and its name, the rows stack without
    // gaps or overlap, and the position line stands below the last one.
    for (size_t i = 0; i < layout.rows.size(); ++i) {
      const PixelRect& row = layout.rows[i];
      EXPECT_GT(row.Height(), layout.typeHeight) << c.what;
      EXPECT_GE(row.left, 0) << c.what;
      EXPECT_LE(row.right, c.width) << c.what;
      if (i > 0) {
        EXPECT_EQ(row.top, layout.rows[i - 1].bottom) << c.what;
      }
    }
    if (c.height >= 2 * layout.rows[0].Height()) {
      EXPECT_GE(layout.rows.front().top, 0) << c.what;
      EXPECT_LE(layout.rows.back().bottom, layout.positionLine.top) << c.what;
      EXPECT_LE(layout.positionLine.bottom, c.height) << c.what;
    }
    EXPECT_EQ(layout.icon.Width(), layout.iconSize) << c.what;
    EXPECT_LE(layout.icon.bottom, layout.rows[0].Height()) << c.what;
    EXPECT_GE(layout.text.left, layout.icon.right) << c.what;
    EXPECT_LE(layout.text.right, layout.rows[0].Width()) << c.what;
    EXPECT_GT(layout.positionHeight, 0) << c.what;
    EXPECT_LT(layout.positionHeight, layout.typeHeight) << c.what;
  }
}

TEST(MenuLayout, ThePositionLineSaysWhereTheHighlightStandsInAnyLanguage) {
  EXPECT_EQ(PositionLine(L"%1 of %2", 2, 12), L"3 of 12");
  EXPECT_EQ(PositionLine(L"%1 \u0438\u0437 %2", 0, 1), L"1 \u0438\u0437 1");
  EXPECT_EQ(PositionLine(L"%2: %1", 11, 12), L"12: 12");
  // A translation holding a printf directive shows it as it is.
  EXPECT_EQ(PositionLine(L"%s %d %n %1%", 0, 5), L"%s %d %n 1%");
  EXPECT_EQ(PositionLine(L"", 0, 5), L"");
}

// Row widths from the layouts above, and names wider than any row.
TEST(MenuLayout, ANameWiderThanItsRowEndsWithAnEllipsisAndOneThatFitsStaysWhole) {
  const auto font = FixedWidthFont(10);
  struct Case {
    const char* what;
    std::wstring name;
    int32_t width;
    std::wstring expected;
  } cases[] = {
      {"fits", L"Notepad", 70, L"Notepad"},
      {"one too many", L"Notepad", 69, L"Notep\u2026"},
      {"wider than any row", std::wstring(500, L'W'), 600, std::wstring(59, L'W') + L"\u2026"},
      {"cut inside a word", L"Windows Media Player", 100, L"Windows M\u2026"},
      {"blank before the cut goes", L"Windows Media Player", 90, L"Windows\u2026"},
      {"room for the ellipsis only", L"Notepad", 10, L"\u2026"},
      {"room for nothing", L"Notepad", 3, L"\u2026"},
      {"empty name", L"", 0, L""},
      {"a pair of UTF-16 units stays whole", kGamepad, 40, L"ab\u2026"},
      {"the pair when it fits", kGamepad, 50, kGamepad.substr(0, 4) + L"\u2026"},
  };
  for (const Case& c : cases) {
    const std::wstring fitted = FitWithEllipsis(c.name, c.width, font);
    EXPECT_EQ(fitted, c.expected) << c.what;
    if (!fitted.empty() && fitted != L"\u2026") {
      EXPECT_LE(font(fitted), c.width) << c.what;
    }
  }
  // A long name in the Large rows at both DPIs: shortened to the text area,
  // whose width the layout gives.
  for (uint32_t dpi : {96u, 144u}) {
    const LargeMenuLayout layout = LayOutLargeMenu(960, 693, dpi, 3);
    const auto proportional = FixedWidthFont(layout.typeHeight / 2);
    const std::wstring fitted =
        FitWithEllipsis(L"Internet Explorer with a name longer than any row", layout.text.Width(), proportional);
    EXPECT_EQ(fitted.back(), L'\u2026') << dpi;
    EXPECT_LE(proportional(fitted), layout.text.Width()) << dpi;
    EXPECT_EQ(fitted.substr(0, 8), L"Internet") << "the name keeps its beginning at " << dpi;
  }
}

// The scroll window: the rows the layout gives, filled by the menu model,
// show the highlight with its neighbours and wrap at the ends, and the
// position line counts along.
TEST(MenuLayout, TheRowsMoveWithTheHighlightAndThePositionLineCountsAlong) {
  std::vector<std::string> titles;
  for (int i = 0; i < 12; ++i) titles.push_back("Entry " + std::to_string(i + 1));
  const LargeMenuLayout layout = LayOutLargeMenu(960, 693, 144, static_cast<int32_t>(titles.size()));
  ASSERT_EQ(layout.rows.size(), 4u);
  MenuModel model;
  model.Build(titles, static_cast<int32_t>(layout.rows.size()));
  const auto shown = [&] {
    std::vector<std::string> texts;
    for (const MenuModel::Row& row : model.Rows()) texts.push_back(row.Text + (row.Highlighted ? "*" : ""));
    return texts;
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"Entry 1*", "Entry 2", "Entry 3", "Entry 4"}));
  EXPECT_EQ(PositionLine(L"%1 of %2", model.SelectedEntry(), model.MenuItemCount()), L"1 of 12");
  for (int i = 0; i < 4; ++i) model.CursorDown();
  EXPECT_EQ(shown(), (std::vector<std::string>{"Entry 2", "Entry 3", "Entry 4", "Entry 5*"}));
  EXPECT_EQ(PositionLine(L"%1 of %2", model.SelectedEntry(), model.MenuItemCount()), L"5 of 12");
  for (int i = 0; i < 5; ++i) model.CursorUp();
  EXPECT_EQ(shown(), (std::vector<std::string>{"Entry 12*", "Entry 1", "Entry 2", "Entry 3"}));
  EXPECT_EQ(PositionLine(L"%1 of %2", model.SelectedEntry(), model.MenuItemCount()), L"12 of 12");
  // Each row knows its entry, for the entry's icon.
  EXPECT_EQ(model.Rows()[0].Entry, 11);
  EXPECT_EQ(model.Rows()[1].Entry, 0);

  // The menu moved to a display that holds more rows: the highlight stays
  // on its entry.
  model.CursorUp();
  model.ChangeRowCount(7);
  EXPECT_EQ(model.RowCount(), 7);
  EXPECT_EQ(model.SelectedTitle(), "Entry 11");
  EXPECT_EQ(PositionLine(L"%1 of %2", model.SelectedEntry(), model.MenuItemCount()), L"11 of 12");
  model.ChangeRowCount(2);
  EXPECT_EQ(model.SelectedTitle(), "Entry 11");
  EXPECT_EQ(shown().size(), 2u);
}
