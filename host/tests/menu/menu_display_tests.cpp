/*
 * Checks the rules that place the menu: which listed display a stored choice picks, where a menu
 * of a given size is centred on a work area, and how a settings list item maps to a stored choice
 * and back. As the cases read, choice 0 is the main display, -1 is the display of the program in
 * front, and n from 1 up is the nth listed display; a choice naming no listed display falls back
 * to the main one.
 */
#include "host/menu/menu_display.h"

#include <gtest/gtest.h>

namespace {

// Work areas as a system lists them, main display marked.
const std::vector<DisplayArea> kSideBySide = {
    {{0, 0, 1920, 1040}, true},      // the desk monitor, taskbar at the bottom
    {{1920, 0, 5760, 2160}, false},  // the TV to its right
};
// The main display is found by its mark, not by its place in the list, so choice 0 on this layout
// gives index 1.
const std::vector<DisplayArea> kTvLeftAndAbove = {
    {{-3840, -2160, 0, 0}, false},  // listed first, but not the main one
    {{0, 0, 1920, 1080}, true},
};
const std::vector<DisplayArea> kOneDisplay = {{{0, 0, 1024, 768}, true}};

TEST(MenuDisplay, TheStoredChoiceNamesTheDisplayAndAGoneDisplayFallsBackToTheMainOne) {
  struct Case {
    const char* what;
    const std::vector<DisplayArea>* layout;
    int32_t choice;
    std::optional<size_t> front;
    std::optional<size_t> expected;
  } cases[] = {
      {"main, side by side", &kSideBySide, 0, 1, 0},
      {"first display", &kSideBySide, 1, std::nullopt, 0},
      {"second display: the TV", &kSideBySide, 2, std::nullopt, 1},
      {"the program in front is on the TV", &kSideBySide, -1, 1, 1},
      {"the program in front is on the desk", &kSideBySide, -1, 0, 0},
      {"no program in front", &kSideBySide, -1, std::nullopt, 0},
      {"a front display the list lacks", &kSideBySide, -1, 2, 0},
      {"third display unplugged", &kSideBySide, 3, std::nullopt, 0},
      {"main is listed second", &kTvLeftAndAbove, 0, std::nullopt, 1},
      {"first display is the TV above", &kTvLeftAndAbove, 1, std::nullopt, 0},
      {"in front on the TV above", &kTvLeftAndAbove, -1, 0, 0},
      {"gone, main listed second", &kTvLeftAndAbove, 5, 0, 1},
      {"a choice no list makes", &kTvLeftAndAbove, -7, 0, 1},
      {"one display, second stored", &kOneDisplay, 2, std::nullopt, 0},
      {"one display, in front", &kOneDisplay, -1, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseMenuDisplay(*c.layout, c.choice, c.front), c.expected) << c.what;
  }
  // An empty list gives no display at all, and a list with no display marked main falls back to
  // its first entry.
  EXPECT_EQ(ChooseMenuDisplay({}, 0, std::nullopt), std::nullopt);
  EXPECT_EQ(ChooseMenuDisplay({{{0, 0, 800, 600}, false}, {{800, 0, 1600, 600}, false}}, 0, std::nullopt), 0u)
      << "no display marked main";
}

// Worked: (1920 - 362) / 2 = 779 and (1040 - 296) / 2 = 372. In the last case left plus right
// passes the int32 range, so 2000001819 is reached only by adding half the free width to left.
TEST(MenuDisplay, TheMenuIsCentredOnTheWorkAreaOfItsDisplay) {
  struct Case {
    ScreenRect work;
    int32_t width, height;
    ScreenPoint expected;
  } cases[] = {
      {{0, 0, 1920, 1040}, 362, 296, {779, 372}},
      {{1920, 0, 5760, 2160}, 362, 296, {3659, 932}},
      {{-3840, -2160, 0, 0}, 362, 296, {-2101, -1228}},
      {{0, 0, 300, 200}, 362, 296, {-31, -48}},  // larger than the display: overhangs both sides
      {{2000000000, 0, 2000004000, 2000}, 362, 296, {2000001819, 852}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CentreOn(c.work, c.width, c.height), c.expected) << c.work.left << "," << c.work.top;
  }
}

TEST(MenuDisplay, ListItemsAndStoredChoicesMapBothWays) {
  // Items 0 and 1 stand for the main and the front display (choices 0 and -1); from item 2 on, the
  // choice is the item less one.
  const std::pair<int, int32_t> pairs[] = {{0, 0}, {1, -1}, {2, 1}, {3, 2}, {9, 8}};
  for (const auto& [item, choice] : pairs) {
    EXPECT_EQ(MenuDisplayChoiceOfItem(item), choice) << item;
    EXPECT_EQ(MenuDisplayItemOfChoice(choice), item) << choice;
  }
  EXPECT_EQ(MenuDisplayChoiceOfItem(-1), 0) << "no selection means the main display";
  EXPECT_EQ(MenuDisplayItemOfChoice(-5), 0);
}

}  // namespace
