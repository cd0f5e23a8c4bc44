/*
 * Tests key tables as the launcher replays them: a stored list parses into codes, and KeyEventsFor
 * presses them in order and releases them in reverse. Keys a keyboard sends with the E0 prefix
 * carry the extended flag and a fixed scan code, OwnKeyName supplies names for the media and
 * browser keys, and ReleasesAfter works out what a partly sent replay left down.
 */
#include <gtest/gtest.h>

#include "common/user_error.h"
#include "host/launch/extended_keys.h"
#include "host/launch/key_tables.h"

namespace {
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
  // 321 is 256 + 65, so the kept low byte is 65.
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

TEST(KeyTables, KeysAKeyboardSendsWithTheE0PrefixGoOutAsExtendedKeys) {
  const struct {
    int32_t code;
    bool extended;
    uint8_t scan;  // an extended key's, the same on every layout
  } cases[] = {
      {65, false, 0},    {49, false, 0},    {16, false, 0},    {17, false, 0},     // A, 1, Shift, Ctrl
      {13, false, 0},    {12, false, 0},    {103, false, 0},   {19, false, 0},     // Enter, Clear, keypad 7, Pause
      {37, true, 0x4B},  {38, true, 0x48},  {39, true, 0x4D},  {40, true, 0x50},   // the arrows
      {36, true, 0x47},  {35, true, 0x4F},  {33, true, 0x49},  {34, true, 0x51},   // Home, End, Page Up/Down
      {45, true, 0x52},  {46, true, 0x53},  {91, true, 0x5B},  {92, true, 0x5C},   // Insert, Delete, Windows keys
      {93, true, 0x5D},  {111, true, 0x35}, {144, true, 0x45}, {44, true, 0x37},   // Apps, Divide, Num Lock, PrtSc
      {163, true, 0x1D}, {165, true, 0x38}, {162, false, 0},   {164, false, 0},    // right and left Ctrl, Alt
      {175, true, 0x30}, {174, true, 0x2E}, {173, true, 0x20}, {179, true, 0x22},  // volume, Play/Pause
      {176, true, 0x19}, {177, true, 0x10}, {178, true, 0x24}, {166, true, 0x6A},  // tracks, Stop, Browser Back
  };
  for (const auto& c : cases) {
    // Plain keys report scan code 0; the generic Shift and Ctrl codes and left Ctrl and Alt (162,
    // 164) are plain, while right Ctrl and Alt (163, 165) are extended.
    EXPECT_EQ(IsExtendedKey(c.code), c.extended) << c.code;
    EXPECT_EQ(ExtendedScanCode(c.code), c.scan) << c.code;
    KeyTable table;
    table.LoadKeyList(std::to_string(c.code));
    // Both the press and the release of a one-key list carry that key's extended flag.
    for (const KeyEvent& event : KeyEventsFor(table)) EXPECT_EQ(event.Extended, c.extended) << c.code;
  }
  EXPECT_STREQ(OwnKeyName(175), L"Volume Up");
  EXPECT_STREQ(OwnKeyName(179), L"Play/Pause");
  EXPECT_STREQ(OwnKeyName(166), L"Browser Back");
  EXPECT_EQ(OwnKeyName(36), nullptr) << "the system names Home";
  EXPECT_EQ(OwnKeyName(66), nullptr);
}

TEST(KeyTables, WhatThePartOfAReplayThatWentLeftHeldIsReleasedLastPressedFirst) {
  KeyTable table;
  table.LoadKeyList("17,16,39");  // Ctrl down, Shift down, Right down, Right up, Shift up, Ctrl up
  const std::vector<KeyEvent> events = KeyEventsFor(table);
  // sent counts the events the system took from the front of the sequence; ReleasesAfter returns
  // an up event for every key pressed among them and not yet released, newest first, each keeping
  // its extended flag. With 17,16,39, sent 3 has all three down and gives 39 (extended), 16, 17;
  // sent 4 has 39 released already and gives 16, 17; sent 0, or 6 and above, gives nothing.
  const auto releases = [&](size_t sent) {
    std::string text;
    for (const KeyEvent& event : ReleasesAfter(events, sent)) {
      EXPECT_TRUE(event.Up);
      text += std::to_string(event.VirtualKey) + (event.Extended ? "e " : " ");
    }
    return text;
  };
  EXPECT_EQ(releases(0), "");
  EXPECT_EQ(releases(1), "17 ");
  EXPECT_EQ(releases(3), "39e 16 17 ");
  EXPECT_EQ(releases(4), "16 17 ");
  EXPECT_EQ(releases(5), "17 ");
  EXPECT_EQ(releases(6), "");
  EXPECT_EQ(releases(60), "") << "more than the events: nothing held";
}
