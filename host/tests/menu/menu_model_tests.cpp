/*
 * Tests the menu model, which keeps the highlighted entry, the window of rows shown around it and
 * an optional lead row ahead of the entries, along with the static row spacing and label centring.
 * Build sets the entries and the row count and puts the highlight on the first entry; CursorUp and
 * CursorDown move it by one round the circle of entries; Rows gives what the window would draw.
 * SetLeadRow adds or replaces a single first row that takes the highlight, and a later Build drops
 * it.
 */
#include <gtest/gtest.h>

#include "host/forms/centring.h"
#include "host/menu/menu_model.h"

namespace {

std::vector<std::string> Entries(int count) {
  std::vector<std::string> titles;
  for (int i = 0; i < count; ++i) titles.push_back("entry " + std::to_string(i));
  return titles;
}

// The rows as "1 2 [3]": each row's entry number, the highlighted one in brackets.
std::string Screen(const MenuModel& menu) {
  std::string screen;
  for (const MenuModel::Row& row : menu.Rows()) {
    // The text after the first blank, so "entry 3" shows as 3 and the lead row "Close hung" as
    // hung.
    const std::string number = row.Text.substr(row.Text.find(' ') + 1);
    if (!screen.empty()) screen += ' ';
    screen += row.Highlighted ? "[" + number + "]" : number;
  }
  return screen;
}

enum Move { Up, Down };

struct Walk {
  int entries;
  int visibleRows;
  std::vector<Move> moves;
  std::vector<std::string> screens;  // after building, then after each move
};

}  // namespace

TEST(MenuModel, ScrollsByOneAndWrapsAtBothEnds) {
  // The window scrolls only when the highlight would leave it: once the highlight is on the bottom
  // row, each Down moves the whole window by one, and wrapping past either end leaves the
  // highlight on the edge row it arrived at, as in "[4] 0 1". With fewer entries than rows, only
  // as many rows as entries are shown.
  const Walk walks[] = {
      {5, 3, {Down, Down, Down, Down, Down}, {"[0] 1 2", "0 [1] 2", "0 1 [2]", "1 2 [3]", "2 3 [4]", "3 4 [0]"}},
      {5, 3, {Up}, {"[0] 1 2", "[4] 0 1"}},
      {5, 3, {Down, Up, Up, Up}, {"[0] 1 2", "0 [1] 2", "[0] 1 2", "[4] 0 1", "[3] 4 0"}},
      {2, 3, {Down, Down}, {"[0] 1", "0 [1]", "1 [0]"}},
      {1, 3, {Down, Up, Up}, {"[0]", "[0]", "[0]", "[0]"}},
      {4, 1, {Down, Down, Up}, {"[0]", "[1]", "[2]", "[1]"}},
      {6,
       4,
       {Up, Down, Down, Down, Down},
       {"[0] 1 2 3", "[5] 0 1 2", "5 [0] 1 2", "5 0 [1] 2", "5 0 1 [2]", "0 1 2 [3]"}},
  };
  for (const Walk& walk : walks) {
    MenuModel menu;
    menu.Build(Entries(walk.entries), walk.visibleRows);
    std::vector<std::string> seen{Screen(menu)};
    for (Move move : walk.moves) {
      move == Up ? menu.CursorUp() : menu.CursorDown();
      seen.push_back(Screen(menu));
    }
    EXPECT_EQ(seen, walk.screens) << walk.entries << " entries, " << walk.visibleRows << " rows";
  }
}

TEST(MenuModel, SelectedEntryFollowsTheHighlight) {
  MenuModel menu;
  menu.Build(Entries(5), 3);
  EXPECT_EQ(menu.SelectedEntry(), 0);
  menu.CursorUp();
  EXPECT_EQ(menu.SelectedEntry(), 4);
  EXPECT_EQ(menu.SelectedTitle(), "entry 4");
  menu.CursorDown();
  menu.CursorDown();
  EXPECT_EQ(menu.SelectedTitle(), "entry 1");
}

TEST(MenuModel, NoEntriesMeansNoMenuAndMovesDoNothing) {
  MenuModel menu;
  menu.Build({}, 3);
  EXPECT_EQ(menu.MenuItemCount(), 0);
  EXPECT_EQ(menu.RowCount(), 0);
  menu.CursorDown();
  menu.CursorUp();
  EXPECT_EQ(menu.SelectedEntry(), -1);
  EXPECT_EQ(menu.SelectedTitle(), "");
}

// A row count below one is raised to one, so the single row always holds the highlight and changes
// with each move.
TEST(MenuModel, ZeroOrNegativeRowCountStillShowsOneRow) {
  for (int rows : {0, -1}) {
    MenuModel menu;
    menu.Build(Entries(3), rows);
    EXPECT_EQ(menu.RowCount(), 1);
    menu.CursorDown();
    EXPECT_EQ(Screen(menu), "[1]");
  }
}

TEST(MenuModel, RebuildPutsTheHighlightBackOnTheFirstEntry) {
  MenuModel menu;
  menu.Build(Entries(5), 3);
  menu.CursorUp();
  menu.Build(Entries(5), 2);
  EXPECT_EQ(Screen(menu), "[0] 1");
}

TEST(MenuModel, RowLayoutSpacesRowsEvenlyAndCentresLabels) {
  // Worked: the free height 296 - 3 * 61 = 113 splits into four gaps of 28 with 1 left over,
  // giving tops 28, 28 + 89 = 117 and 206.
  EXPECT_EQ(MenuModel::RowTops(296, 61, 3), (std::vector<int32_t>{28, 117, 206}));  // gap 28, 1 left over
  EXPECT_EQ(MenuModel::RowTops(296, 61, 1), (std::vector<int32_t>{117}));
  // (100 - 2 * 61) / 3 = -22 / 3 truncates to -7, so the tops are -7 and -7 + 61 - 7 = 47.
  EXPECT_EQ(MenuModel::RowTops(100, 61, 2), (std::vector<int32_t>{-7, 47}));  // rows overlap; gap truncates toward zero
  EXPECT_TRUE(MenuModel::RowTops(296, 61, 0).empty());
  EXPECT_EQ(CentredLeft(362, 100), 131);
  // (362 - 401) / 2 = -19.5 truncates toward zero to -19.
  EXPECT_EQ(CentredLeft(362, 401), -19);  // wider than the window: cut on both sides
}

// The lead row ("Close <program>") comes before the entries with the
// highlight, moves like an entry, and goes without moving the entries.
TEST(MenuModel, TheLeadRowComesFirstHighlightedAndGoesAgain) {
  struct Case {
    const char* what;
    int entries;
    int visibleRows;
    std::vector<Move> movesBefore;  // before the lead row comes
    std::vector<Move> movesWith;    // while it is there
    bool remove;
    std::string screen;
    bool leadSelected;
  };
  // The lead row arrives with the highlight whatever moves came before and counts as one more
  // item; with one entry and three rows, the window grows from one row to two.
  const Case cases[] = {
      {"comes first, highlighted, over a moved highlight", 5, 3, {Down, Down, Down}, {}, false, "[hung] 0 1", true},
      {"moved off, the entry below it is chosen", 5, 3, {}, {Down}, false, "hung [0] 1", false},
      {"up from it wraps to the last entry", 5, 3, {}, {Up}, false, "[4] hung 0", false},
      {"round the circle back to it", 2, 3, {}, {Down, Down, Down}, false, "0 1 [hung]", true},
      {"a single row shows it alone", 4, 1, {}, {}, false, "[hung]", true},
      {"gone: the entries as built, the first highlighted", 5, 3, {Down}, {Down, Down}, true, "[0] 1 2", false},
      {"a menu of one entry gains a row", 1, 3, {}, {}, false, "[hung] 0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuModel menu;
    menu.Build(Entries(c.entries), c.visibleRows);
    for (Move move : c.movesBefore) move == Up ? menu.CursorUp() : menu.CursorDown();
    menu.SetLeadRow(std::string("Close hung"));
    EXPECT_TRUE(menu.HasLeadRow());
    EXPECT_EQ(menu.MenuItemCount(), c.entries + 1);
    for (Move move : c.movesWith) move == Up ? menu.CursorUp() : menu.CursorDown();
    // Removing the lead row puts the highlight back on the first entry, whatever moves were made
    // while the row was there.
    if (c.remove) menu.SetLeadRow(std::nullopt);
    EXPECT_EQ(Screen(menu), c.screen);
    EXPECT_EQ(menu.LeadRowSelected(), c.leadSelected);
    EXPECT_EQ(menu.HasLeadRow(), !c.remove);
  }
}

TEST(MenuModel, TheLeadRowStaysFirstWhenTheRowsChangeOrItIsSetTwice) {
  MenuModel menu;
  menu.Build(Entries(5), 3);
  menu.SetLeadRow(std::string("Close hung"));
  menu.SetLeadRow(std::string("Close other"));  // replaced, never two
  EXPECT_EQ(menu.MenuItemCount(), 6);
  EXPECT_EQ(menu.Title(0), "Close other");
  menu.CursorDown();
  // Changing the row count keeps the highlight on entry 0 and the lead row directly above it.
  menu.ChangeRowCount(2);
  EXPECT_EQ(Screen(menu), "other [0]");
  EXPECT_TRUE(menu.HasLeadRow());
  menu.Build(Entries(5), 3);  // a rebuild from the menu file has none
  EXPECT_FALSE(menu.HasLeadRow());
  EXPECT_EQ(Screen(menu), "[0] 1 2");
}
