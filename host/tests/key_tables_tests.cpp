/*
 * Checks key tables built from stored lists: a replay presses each code in order and releases them
 * in reverse, and PrepareTables parses every list of a selection, throwing UserError at a
 * malformed one instead of returning the rest.
 */
#include <gtest/gtest.h>

#include "common/user_error.h"
#include "host/launch/key_tables.h"

namespace {
// Renders each event as "<code> down" or "<code> up", joined by commas.
std::string Replay(const std::string& keyList) {
  KeyTable table;
  table.LoadKeyList(keyList);
  std::string replay;
  for (const KeyEvent& event : KeyEventsFor(table)) {
    if (!replay.empty()) replay += ", ";
    replay += std::to_string(event.VirtualKey) + (event.Up ? " up" : " down");
  }
  return replay;
}
}  // namespace

TEST(KeyTables, KeysGoDownInOrderAndComeUpInReverse) {
  EXPECT_EQ(Replay("17,67"), "17 down, 67 down, 67 up, 17 up");
  EXPECT_EQ(Replay("91,16,83"), "91 down, 16 down, 83 down, 83 up, 16 up, 91 up");
  EXPECT_EQ(Replay("17,"), "17 down, 17 up");
  EXPECT_EQ(Replay(""), "");
  // 321 is 256 + 65, so masking to the low byte leaves 65.
  EXPECT_EQ(Replay("321"), "65 down, 65 up");  // only the low 8 bits are a key
}

TEST(KeyTables, PrepareTablesIsAllOrNothing) {
  const std::vector<KeyTable> tables = PrepareTables({"", "17,67", "32"});
  ASSERT_EQ(tables.size(), 3u);
  EXPECT_EQ(tables[0].Count(), 0);
  EXPECT_EQ(tables[1].Codes, (std::vector<int32_t>{17, 67}));
  EXPECT_EQ(tables[2].Code(0), 32);

  try {
    PrepareTables({"17,67", "x"});
    FAIL() << "a malformed key list must abandon the selection";
  } catch (const UserError& e) {
    EXPECT_STREQ(e.what(), "'x' is not a valid integer value");
  }
}
