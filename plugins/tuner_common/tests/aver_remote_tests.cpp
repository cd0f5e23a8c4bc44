/*
 * Tests the remote decoding three ways: against known words, against an independent per-bit sum
 * for every word below 512, and against the button table. The table and the words below 256 must
 * each cover exactly the codes 0..35. Changing the shift in RemoteDataToCode or this bit-weight
 * model alone fails the exhaustive test.
 */
#include "plugins/tuner_common/aver_remote.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {
// The code of a raw word summed from per-bit weights, as the card's remote
// sets them: bit 0 picks the group, then every other bit that counts adds
// its weight. Bits 1 and 2 weigh nothing.
int32_t CodeFromBitWeights(uint32_t raw) {
  struct Weight {
    int bit;
    int32_t value;
  };
  // Bit 3 adds 16, bits 4 and 5 add 4 and 8 (the two-bit field times 4), and bits 6..8 add 1, 2
  // and 4, which below 512 equals raw >> 6.
  static const Weight kFirstGroup[] = {{3, 16}, {4, 4}, {5, 8}, {6, 1}, {7, 2}, {8, 4}};
  // The second group has only bits 6..8 on top of 32, since bits 3..5 are ignored there.
  static const Weight kSecondGroup[] = {{6, 1}, {7, 2}, {8, 4}};
  const bool second = raw & 1;
  int32_t code = second ? 32 : 0;
  const Weight* begin = second ? std::begin(kSecondGroup) : std::begin(kFirstGroup);
  const Weight* end = second ? std::end(kSecondGroup) : std::end(kFirstGroup);
  for (const Weight* w = begin; w != end; ++w) {
    if (raw & (1u << w->bit)) code += w->value;
  }
  return code;
}

TEST(RemoteDataToCode, KnownWordsGiveTheirButtons) {
  struct Case {
    uint32_t raw;
    int32_t code;
  };
  // For example, 0xFA has high 3, fours 3 and sixteen 1, so 3 + 12 + 16 = 31. 0x102 sets only bit
  // 8 above bit 1, so its code is 4.
  const Case cases[] = {
      {0x02, 0},  {0x42, 1},  {0x0A, 16}, {0x3A, 28}, {0xFA, 31}, {0x03, 32},
      {0x0B, 32}, {0x1B, 32}, {0xC3, 35}, {0xFF, 35}, {0x102, 4},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RemoteDataToCode(c.raw), c.code) << std::hex << c.raw;
    // Every listed word has bit 1 set, so the posted code equals the decoded one.
    EXPECT_EQ(AverButtonFromRawWord(c.raw), c.code) << std::hex << c.raw;
  }
}

TEST(RemoteDataToCode, EveryWordBelow512MatchesTheBitWeights) {
  // 512 covers bits 0..8, the highest bit with a weight in the model.
  for (uint32_t raw = 0; raw < 512; ++raw) {
    EXPECT_EQ(RemoteDataToCode(raw), CodeFromBitWeights(raw)) << raw;
  }
}

TEST(RemoteDataToCode, HighBitsAreShiftedInUnmasked) {
  // Beyond bit 8 the model no longer applies, so these words check that the shift keeps every high
  // bit, giving codes far beyond 35.
  EXPECT_EQ(RemoteDataToCode(0xFFFFFFFFu), static_cast<int32_t>((0xFFFFFFFFu >> 6) + 32));
  EXPECT_EQ(RemoteDataToCode(0x80000002u), static_cast<int32_t>(0x80000000u >> 6));
}

TEST(AverButtonFromRawWord, PostsOnlyWhenBit1IsSet) {
  for (uint32_t raw = 0; raw < 512; ++raw) {
    if (raw & 2) {
      EXPECT_EQ(AverButtonFromRawWord(raw), RemoteDataToCode(raw)) << raw;
    } else {
      EXPECT_EQ(AverButtonFromRawWord(raw), std::nullopt) << raw;
    }
  }
  // Bit 1 is clear in each of these words, even when bit 0 or high bits are set.
  for (uint32_t raw : {0x00u, 0x01u, 0xC1u, 0xFFFFFFFDu}) {
    EXPECT_EQ(AverButtonFromRawWord(raw), std::nullopt) << raw;
  }
}

TEST(AverButtons, TableAndDecodingAgreeOnThe36Codes) {
  // ASSERT ends the test here so the loop below never runs on a table of the wrong size.
  ASSERT_EQ(kAverButtons.Count, 36);
  std::set<int32_t> tableCodes;
  std::set<std::string> names;
  for (int32_t i = 0; i < kAverButtons.Count; ++i) {
    tableCodes.insert(ButtonOrder(kAverButtons, i));
    CountedName name;
    CopyButtonName(kAverButtons, i, name);
    EXPECT_GT(name.Length, 0) << i;
    names.insert(CountedNameText(name));
  }
  EXPECT_EQ(names.size(), 36u) << "every button has a name of its own";
  std::set<int32_t> decoded;
  // Below 256 only bits 0..7 occur, so high is at most 3. The codes top out at 3 + 12 + 16 = 31 in
  // the first group and 32 + 3 = 35 in the second.
  for (uint32_t raw = 0; raw < 256; ++raw) {
    if (const auto code = AverButtonFromRawWord(raw)) {
      EXPECT_GE(*code, 0) << raw;
      EXPECT_LE(*code, 35) << raw;
      decoded.insert(*code);
    }
  }
  std::set<int32_t> all;
  for (int32_t code = 0; code < 36; ++code) all.insert(code);
  EXPECT_EQ(tableCodes, all) << "the codes are a permutation of 0..35";
  EXPECT_EQ(decoded, all) << "every code is reachable by a raw word below 256";
}

TEST(AverButtons, NamedButtonsPostTheirCodes) {
  struct Row {
    int32_t index;
    const char* name;
    int32_t code;
  };
  // The host's default menu controls and the buttons of the known words.
  const Row rows[] = {{0, "TVFM", 2},       {3, "POWER", 0},       {9, "PREVIEW", 16},
                      {28, "VOLUMEUP", 31}, {30, "CHANNELUP", 35}, {31, "CHANNELDOWN", 33},
                      {33, "GREEN", 34},    {34, "YELLOW", 28},    {35, "BLUE", 32}};
  for (const Row& r : rows) {
    CountedName name;
    CopyButtonName(kAverButtons, r.index, name);
    EXPECT_EQ(CountedNameText(name), r.name);
    EXPECT_EQ(ButtonOrder(kAverButtons, r.index), r.code) << r.name;
  }
  // 36 and -1 are the first indices just outside the table.
  EXPECT_EQ(ButtonOrder(kAverButtons, 36), -1);
  EXPECT_EQ(ButtonOrder(kAverButtons, -1), -1);
}
}  // namespace
