/*
 * Tests that PostPressEvent gives a host that agreed to phases every event with its phase. Any
 * other host gets only the non-release events that older hosts saw, with lParam 0. Also tests what
 * AgreeToPressPhases answers. Each test leaves the shared HostTakesPressPhases flag false.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plugins/plugin_common/press_phases.h"

namespace {
using Posted = std::vector<std::pair<int32_t, int32_t>>;  // code, lParam

// Sets the global flag through AgreeToPressPhases, then records whatever PostPressEvent hands its
// callback for code 42.
Posted Post(bool hostAsked, PressPhase phase, bool olderHostsSeeIt) {
  AgreeToPressPhases(hostAsked ? kPressPhasesVersion : 0);
  Posted posted;
  PostPressEvent([&](int32_t code, int32_t lParam) { posted.emplace_back(code, lParam); }, 42, phase, olderHostsSeeIt);
  return posted;
}
}  // namespace

TEST(PressPhases, WhatEachHostIsPosted) {
  struct Case {
    bool hostAsked;
    PressPhase phase;
    bool olderHostsSeeIt;
    Posted expected;
  };
  const Case cases[] = {
      {false, kPressDown, true, {{42, 0}}},
      {false, kPressRepeat, true, {{42, 0}}},
      {false, kPressRepeat, false, {}},
      {false, kPressDown, false, {}},
      {false, kPressUp, true, {}},
      {true, kPressDown, true, {{42, kPressDown}}},
      {true, kPressRepeat, false, {{42, kPressRepeat}}},
      {true, kPressUp, false, {{42, kPressUp}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Post(c.hostAsked, c.phase, c.olderHostsSeeIt), c.expected)
        << c.hostAsked << " " << c.phase << " " << c.olderHostsSeeIt;
  }
  // The flag is an inline global that outlives this test, so it is reset to the older-host path
  // here.
  AgreeToPressPhases(0);
}

TEST(PressPhases, TheAnswerToTheHostsVersion) {
  EXPECT_EQ(AgreeToPressPhases(0), 0);
  EXPECT_FALSE(HostTakesPressPhases);
  EXPECT_EQ(AgreeToPressPhases(kPressPhasesVersion), kPressPhasesVersion);
  EXPECT_TRUE(HostTakesPressPhases);
  // A later host's higher version still gets the phases this plug-in knows.
  EXPECT_EQ(AgreeToPressPhases(kPressPhasesVersion + 1), kPressPhasesVersion);
  AgreeToPressPhases(0);
}
