/*
 * Checks ButtonTable lookups on a three-row table whose codes differ from their indices, so a
 * lookup that returned the index would fail.
 */
#include "plugins/tuner_common/button_table.h"

#include <gtest/gtest.h>

namespace {
constexpr ButtonRow kRows[] = {{"A", 2}, {"B", 0}, {"C", 1}};
const ButtonTable kTable = MakeButtonTable(kRows);

TEST(ButtonTable, AnswersInsideTheTableFromItsRows) {
  EXPECT_EQ(kTable.Count, 3);
  CountedName name;
  CopyButtonName(kTable, 2, name);
  EXPECT_EQ(CountedNameText(name), "C");
  EXPECT_EQ(ButtonOrder(kTable, 0), 2);
  EXPECT_EQ(ButtonOrder(kTable, 2), 1);
}

TEST(ButtonTable, OutsideTheTableGivesTheEmptyNameAndMinusOne) {
  for (int32_t index : {-1, 3, INT32_MIN, INT32_MAX}) {
    CountedName name;
    // Filled first, so the test shows an out-of-range index clears the name instead of leaving it.
    SetCountedName(name, "left over");
    CopyButtonName(kTable, index, name);
    EXPECT_EQ(name.Length, 0) << index;
    EXPECT_EQ(ButtonOrder(kTable, index), -1) << index;
  }
}
}  // namespace
