/*
 * Checks that DescribeLink maps each phase to its driver state and detail text, including the
 * rounding of the retry wait up to whole seconds.
 */
#include <gtest/gtest.h>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/lirclink/link_status.h"

namespace {

// One row: the phase and retry wait passed in, and the state and detail expected back.
struct Case {
  LinkPhase phase;
  uint32_t msToRetry;
  int32_t state;
  const char* detail;
};

TEST(LinkStatus, EachPhaseGivesItsStateAndDetail) {
  const Case cases[] = {
      {LinkPhase::Connected, 0, kDriverReady, "connected to 127.0.0.1:8765"},
      {LinkPhase::Connecting, 0, kDriverWaiting, "connecting to 127.0.0.1:8765"},
      {LinkPhase::WaitingToRetry, 8000, kDriverWaiting, "127.0.0.1:8765, next try in 8 s"},
      // A part of a second left still counts as a second.
      {LinkPhase::WaitingToRetry, 7001, kDriverWaiting, "127.0.0.1:8765, next try in 8 s"},
      {LinkPhase::WaitingToRetry, 1, kDriverWaiting, "127.0.0.1:8765, next try in 1 s"},
      {LinkPhase::WaitingToRetry, 0, kDriverWaiting, "127.0.0.1:8765, next try in 0 s"},
      {LinkPhase::WaitingToRetry, 30000, kDriverWaiting, "127.0.0.1:8765, next try in 30 s"},
      {LinkPhase::NotStarted, 0, kDriverFailed, "no remote description"},
  };
  for (const Case& c : cases) {
    // Every phase gets the same reason, but only NotStarted returns it as its detail; the other
    // phases ignore it.
    const LinkStatus status = DescribeLink(c.phase, "127.0.0.1:8765", c.msToRetry, "no remote description");
    EXPECT_EQ(status.State, c.state) << c.detail;
    EXPECT_EQ(status.Detail, c.detail);
  }
}

}  // namespace
