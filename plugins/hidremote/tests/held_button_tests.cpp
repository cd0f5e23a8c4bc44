/*
 * Drives HeldButton through scripted timelines and checks the presses, repeats and releases it
 * posts. Each case is a list of Steps that Play replays against a fresh HeldButton. Each event is
 * stamped with the time of the step that caused it, so expected times read straight off the
 * script. Ticks and KeyRepeats build the two ways repeats arrive, a timer firing on time and a
 * keyboard's own auto-repeat, and operator+ splices such lists into one timeline. Every number
 * assumes the pace in kHoldTimings, which the first test pins with a static_assert.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugins/hidremote/held_button.h"

namespace {
// kReports and kKeys share device 1 and differ only in their second field, so they act as two
// sources of one device; kOtherRemote is a second device, used where a source must not count as
// the same device.
constexpr ButtonSource kReports{1, 0x0C};
constexpr ButtonSource kKeys{1, 0x10000};
constexpr ButtonSource kOtherRemote{2, 0x10000};
constexpr int32_t kVolume = 22;
constexpr int32_t kOther = 7;

struct Step {
  // The defaults let a plain {What, AtMs} stand for a report-source step on kVolume with timer
  // repeats, which is what most cases need.
  enum Op { kDown, kUp, kTick, kGone } What;
  uint64_t AtMs;
  ButtonSource Source = kReports;
  int32_t Button = kVolume;
  RepeatSource Repeats = RepeatSource::kTimer;
};

struct Event {
  int32_t Button;
  HoldPhase Phase;
  uint64_t AtMs;
  bool operator==(const Event& other) const {
    return Button == other.Button && Phase == other.Phase && AtMs == other.AtMs;
  }
};

std::ostream& operator<<(std::ostream& out, const Event& event) {
  const char* phase = event.Phase == HoldPhase::kFirst    ? "first"
                      : event.Phase == HoldPhase::kRepeat ? "repeat"
                                                          : "release";
  return out << "{" << event.Button << " " << phase << " @" << event.AtMs << "}";
}

std::vector<Event> Play(const std::vector<Step>& steps) {
  std::vector<Event> events;
  uint64_t now = 0;
  // The callback reads now by reference, so an event carries the AtMs of the step that produced
  // it, not the time a repeat fell due. A late tick therefore stamps its repeat with the tick's
  // own time, as the late-timer case expects at 2000.
  HeldButton held([&](int32_t button, HoldPhase phase) { events.push_back({button, phase, now}); });
  for (const Step& step : steps) {
    now = step.AtMs;
    // clang-format off
    switch (step.What) {
      case Step::kDown: held.Down(step.Source, step.Button, step.Repeats, now); break;
      case Step::kUp: held.Up(step.Source, step.Button); break;
      case Step::kTick: held.Tick(now); break;
      case Step::kGone: held.DeviceGone(step.Source.Device); break;
    }
    // clang-format on
  }
  return events;
}

// A timer that fires on time, every 10 ms from..to.
std::vector<Step> Ticks(uint64_t from, uint64_t to) {
  std::vector<Step> ticks;
  // Inclusive of to: Ticks(10, 900) gives 90 ticks, from 10 through 900.
  for (uint64_t at = from; at <= to; at += 10) ticks.push_back({Step::kTick, at});
  return ticks;
}

// A keyboard's own repeats of kVolume, every 33 ms from..to.
std::vector<Step> KeyRepeats(uint64_t from, uint64_t to) {
  std::vector<Step> downs;
  // Downs fall at 0, 33, 66 and so on. HeldButton keeps the first down at or after 500, which is
  // 528, then the first at or after 528 + 150 = 678, which is 693, then 858. The thinning case
  // expects exactly these.
  for (uint64_t at = from; at <= to; at += 33)
    downs.push_back({Step::kDown, at, kKeys, kVolume, RepeatSource::kKeyRepeats});
  return downs;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

constexpr HoldPhase kFirst = HoldPhase::kFirst;
constexpr HoldPhase kRepeat = HoldPhase::kRepeat;
constexpr HoldPhase kUp = HoldPhase::kUp;

TEST(HeldButton, RepeatsAtThePaceOfTheTableWhateverTheSource) {
  // Pins the pace the expected times below are computed from, so a change to the table fails here
  // first rather than in every case.
  static_assert(kHoldTimings.FirstRepeatMs == 500 && kHoldTimings.RepeatEveryMs == 150 && kHoldTimings.CapMs == 30000);
  struct Case {
    const char* What;
    std::vector<Step> Steps;
    std::vector<Event> Expected;
  };
  // clang-format off
  const Case cases[] = {
      {"a report source held for 0.9 s: the timer makes the repeats, the release ends them",
       std::vector<Step>{{Step::kDown, 0}} + Ticks(10, 900) + std::vector<Step>{{Step::kUp, 905}} + Ticks(910, 1500),
       {{kVolume, kFirst, 0}, {kVolume, kRepeat, 500}, {kVolume, kRepeat, 650}, {kVolume, kRepeat, 800},
        {kVolume, kUp, 905}}},
      {"a key repeated by its keyboard 30 times a second: thinned to the same pace",
       KeyRepeats(0, 990) + std::vector<Step>{{Step::kUp, 1000, kKeys}},
       {{kVolume, kFirst, 0}, {kVolume, kRepeat, 528}, {kVolume, kRepeat, 693}, {kVolume, kRepeat, 858},
        {kVolume, kUp, 1000}}},
      {"a key source's hold makes no repeats on the timer",
       std::vector<Step>{{Step::kDown, 0, kKeys, kVolume, RepeatSource::kKeyRepeats}} + Ticks(10, 900),
       {{kVolume, kFirst, 0}}},
      {"the standby button never repeats",
       std::vector<Step>{{Step::kDown, 0, kReports, kVolume, RepeatSource::kNone}} + Ticks(10, 900) +
           std::vector<Step>{{Step::kUp, 950}},
       {{kVolume, kFirst, 0}, {kVolume, kUp, 950}}},
      {"a late timer gives one repeat, not a burst",
       {{Step::kDown, 0}, {Step::kTick, 2000}, {Step::kTick, 2100}, {Step::kTick, 2150}},
       {{kVolume, kFirst, 0}, {kVolume, kRepeat, 2000}, {kVolume, kRepeat, 2150}}},
      {"the device goes away: released, and the timer has nothing more",
       {{Step::kDown, 0}, {Step::kTick, 500}, {Step::kGone, 600}, {Step::kTick, 650}, {Step::kTick, 800}},
       {{kVolume, kFirst, 0}, {kVolume, kRepeat, 500}, {kVolume, kUp, 600}}},
      {"another device going away leaves the hold alone",
       {{Step::kDown, 0}, {Step::kGone, 100, kOtherRemote}, {Step::kTick, 500}},
       {{kVolume, kFirst, 0}, {kVolume, kRepeat, 500}}},
      {"another button: the first is released before the second is pressed",
       {{Step::kDown, 0}, {Step::kDown, 100, kReports, kOther}, {Step::kTick, 500}, {Step::kTick, 600}},
       {{kVolume, kFirst, 0}, {kVolume, kUp, 100}, {kOther, kFirst, 100}, {kOther, kRepeat, 600}}},
      {"the release of a button that is not held is nothing",
       {{Step::kUp, 0}, {Step::kDown, 10}, {Step::kUp, 20, kKeys}, {Step::kUp, 30, kReports, kOther}},
       {{kVolume, kFirst, 10}}},
      {"an echo from a second source a moment later is no press; the hold goes on with its repeats",
       std::vector<Step>{{Step::kDown, 0}} + KeyRepeats(40, 700) +
           std::vector<Step>{{Step::kDown, 705}, {Step::kUp, 710}, {Step::kUp, 720, kKeys}},
       {{kVolume, kFirst, 0}, {kVolume, kRepeat, 502}, {kVolume, kRepeat, 667}, {kVolume, kUp, 720}}},
      {"an echo of a tap that was let go already stays quiet",
       std::vector<Step>{{Step::kDown, 0}, {Step::kUp, 30}} + KeyRepeats(40, 1000) +
           std::vector<Step>{{Step::kUp, 1010, kKeys}},
       {{kVolume, kFirst, 0}, {kVolume, kUp, 30}}},
      {"the same button from another device a moment later is a press of its own",
       {{Step::kDown, 0}, {Step::kUp, 30}, {Step::kDown, 40, kOtherRemote, kVolume, RepeatSource::kKeyRepeats}},
       {{kVolume, kFirst, 0}, {kVolume, kUp, 30}, {kVolume, kFirst, 40}}},
      {"the same button from a second source later is a press of its own",
       {{Step::kDown, 0}, {Step::kUp, 30}, {Step::kDown, 400, kKeys, kVolume, RepeatSource::kKeyRepeats}},
       {{kVolume, kFirst, 0}, {kVolume, kUp, 30}, {kVolume, kFirst, 400}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // All cases share one EXPECT_EQ, so the trace names the case that failed.
    SCOPED_TRACE(c.What);
    EXPECT_EQ(Play(c.Steps), c.Expected);
  }
}

TEST(HeldButton, AHoldEndsAfterThirtySeconds) {
  // A report source: every timer repeat up to the cap, then the release.
  std::vector<Event> events =
      Play(std::vector<Step>{{Step::kDown, 0}} + Ticks(10, 31000) + std::vector<Step>{{Step::kUp, 31005}});
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), (Event{kVolume, kFirst, 0}));
  EXPECT_EQ(events.back(), (Event{kVolume, kUp, 30000}));
  // The last timer repeat before the cap is 29900, and the tick at 30000 releases. Leaving out the
  // first press and the release, that is (29900 - 500) / 150 + 1 = 197 repeats.
  EXPECT_EQ(events.size() - 2, (29900 - 500) / 150 + 1u);  // repeats at 500, 650, ..., 29900
  // A key source: its keyboard's repeats after the cap are swallowed until
  // the key is let go; then it is a new press.
  events = Play(
      KeyRepeats(0, 30999) + KeyRepeats(31000, 31100) +
      std::vector<Step>{{Step::kUp, 31200, kKeys}, {Step::kDown, 31300, kKeys, kVolume, RepeatSource::kKeyRepeats}});
  ASSERT_GE(events.size(), 2u);
  // Key-downs fall on multiples of 33, and 30030 = 910 * 33 is the first past 30000. The later
  // key-up at 31200 posts nothing, so this release stays second to last.
  EXPECT_EQ(events[events.size() - 2], (Event{kVolume, kUp, 30030}));  // the first repeat past the cap ends it
  EXPECT_EQ(events.back(), (Event{kVolume, kFirst, 31300}));
}

TEST(HeldButton, TheTimerIsAskedForOnlyWhileSomethingIsDue) {
  uint64_t now = 0;
  HeldButton held([](int32_t, HoldPhase) {});
  // With nothing held, no tick is asked for. A timer hold asks for its first repeat 500 ms after
  // the down, then 150 ms after each repeat.
  EXPECT_EQ(held.NextTickMs(), std::nullopt);
  held.Down(kReports, kVolume, RepeatSource::kTimer, now = 1000);
  EXPECT_EQ(held.NextTickMs(), 1500u);
  held.Tick(now = 1500);
  EXPECT_EQ(held.NextTickMs(), 1650u);
  held.Up(kReports, kVolume);
  EXPECT_EQ(held.NextTickMs(), std::nullopt);
  // Keys and the standby button need the timer only for the cap.
  held.Down(kKeys, kVolume, RepeatSource::kKeyRepeats, now = 2000);
  // A key source's only due time is the cap, 30000 ms after its down: 2000 + 30000 = 32000.
  EXPECT_EQ(held.NextTickMs(), 32000u);
  held.Down(kReports, kOther, RepeatSource::kNone, now = 3000);
  // The new button replaces the held one, so the cap now counts from this down at 3000. The tick
  // at 33000 ends the hold, and nothing is due after it.
  EXPECT_EQ(held.NextTickMs(), 33000u);
  held.Tick(33000);
  EXPECT_EQ(held.NextTickMs(), std::nullopt);
}
}  // namespace
