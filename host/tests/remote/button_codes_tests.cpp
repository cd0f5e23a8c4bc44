#include "host/remote/button_codes.h"

#include <gtest/gtest.h>

TEST(ButtonCodes, NoButtonNeverMatchesAPressOfAllOnes) {
  EXPECT_TRUE(SameCode(35, 35));
  EXPECT_FALSE(SameCode(0xFFFFFFFFu, -1));
  EXPECT_FALSE(SameCode(0, -1));
  // Swapped codes, as a plug-in may report them: the index is the button's place.
  const std::vector<int32_t> codes{0, 7, 2, 3, 4, 5, 6, 1, -1};
  const struct {
    uint32_t pressed;
    int32_t index;
  } cases[] = {{7, 1}, {1, 7}, {2, 2}, {9, -1}, {0xFFFFFFFFu, -1}};
  for (const auto& c : cases) EXPECT_EQ(ButtonIndexOfCode(codes, c.pressed), c.index) << c.pressed;
}
