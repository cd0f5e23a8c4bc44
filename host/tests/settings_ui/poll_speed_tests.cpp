/*
 * Checks that the slider position maps to the poll interval, clamped outside 0..100.
 */
#include "host/settings_ui/poll_speed.h"

#include <gtest/gtest.h>

#include <utility>

TEST(PollSpeed, TheSliderPositionGivesThePollInterval) {
  const std::pair<int32_t, int32_t> cases[] = {{0, 200}, {70, 130}, {100, 100}, {-5, 200}, {250, 100}};
  for (const auto& [position, interval] : cases) EXPECT_EQ(PollIntervalForSpeed(position), interval) << position;
}
