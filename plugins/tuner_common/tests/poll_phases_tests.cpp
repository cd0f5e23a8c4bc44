/*
 * Runs each poll sequence through PollPhases twice, once for a host that agreed to phases and once
 * for an older host. Each run compares the posted (code, lParam) pairs with the expected ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "plugins/tuner_common/poll_phases.h"

namespace {
using Events = std::vector<std::pair<int32_t, int32_t>>;  // code, lParam
// An empty optional: a poll that reports no button.
constexpr std::optional<int32_t> kNothing;
}  // namespace

TEST(PollPhases, SuccessivePollsOfOneCodeAreAHold) {
  struct Case {
    const char* what;
    std::vector<std::optional<int32_t>> polls;
    Events phased;
    std::vector<int32_t> older;  // every reported code, as always
  };
  // clang-format off
  const Case cases[] = {
      {"a tap", {kNothing, 5, kNothing}, {{5, kPressDown}, {5, kPressUp}}, {5}},
      {"a hold", {5, 5, 5, kNothing}, {{5, kPressDown}, {5, kPressRepeat}, {5, kPressRepeat}, {5, kPressUp}},
       {5, 5, 5}},
      {"one button after another, no empty poll between: the press ends the hold", {5, 7, kNothing},
       {{5, kPressDown}, {7, kPressDown}, {7, kPressUp}}, {5, 7}},
      {"a hold, then another button held", {5, 5, 7, 7, kNothing},
       {{5, kPressDown}, {5, kPressRepeat}, {7, kPressDown}, {7, kPressRepeat}, {7, kPressUp}}, {5, 5, 7, 7}},
      {"the same button twice, an empty poll between", {5, kNothing, 5},
       {{5, kPressDown}, {5, kPressUp}, {5, kPressDown}}, {5, 5}},
      {"code 0 is a button like any other", {0, 0, kNothing}, {{0, kPressDown}, {0, kPressRepeat}, {0, kPressUp}},
       {0, 0}},
  };
  // clang-format on
  for (const bool hostAsked : {true, false}) {
    for (const Case& c : cases) {
      // Agreement is set anew for each case; 0 stands for a host that did not ask.
      AgreeToPressPhases(hostAsked ? kPressPhasesVersion : 0);
      // A fresh PollPhases per case, so no held code carries over from the previous sequence.
      PollPhases phases;
      Events events;
      for (const std::optional<int32_t>& poll : c.polls)
        phases.Poll(poll, [&](int32_t code, int32_t lParam) { events.emplace_back(code, lParam); });
      Events older;
      // For an older host, each reported code goes out with kPressUnphased and no release is ever
      // posted.
      for (const int32_t code : c.older) older.emplace_back(code, kPressUnphased);
      EXPECT_EQ(events, hostAsked ? c.phased : older) << c.what << (hostAsked ? ", phases" : ", older host");
    }
  }
  // Reset to 0, so the agreement does not carry into other tests.
  AgreeToPressPhases(0);
}
