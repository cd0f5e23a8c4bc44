/*
 * Tests PressTiming, which turns one button's press, repeat, release or unphased messages into
 * Short, Long, Step and WayBack outcomes, some at once and some only when its timer is ticked.
 * Drive replays a timeline on a fresh PressTiming: before each message it runs every tick due by
 * that message's time, then the event, and it stamps each outcome with the time it came out.
 * TraitsOf gives each test code one set of traits, so a code stands for a kind of button. The
 * other tests set the threshold, clamp a stored one and tick late.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/remote/press_timing.h"

namespace {
// One "DU_Message" at a time; the driver ticks whenever NextDueMs says, as
// the menu window's timer does, between the events.
struct Message {
  // Milliseconds on the one clock that Drive passes to both Event and Tick.
  uint64_t AtMs;
  uint32_t Code;
  // kPressDown, kPressRepeat, kPressUp or kPressUnphased; any other value tests an lParam that is
  // no phase.
  int32_t Phase;
};

// One outcome with its time: the message's time for outcomes of Event, the due time for outcomes
// of Tick.
struct Timed {
  uint64_t AtMs;
  uint32_t Code;
  PressAction Action;
  // Compares the time as well, so EXPECT_EQ on two vectors checks when each outcome came out and
  // not just their order.
  bool operator==(const Timed& other) const {
    return AtMs == other.AtMs && Code == other.Code && Action == other.Action;
  }
};

// Prints a Timed in gtest failure messages; names is indexed by the enum's integer value, so its
// order must follow PressAction's.
std::ostream& operator<<(std::ostream& out, const Timed& t) {
  const char* names[] = {"Short", "Long", "Step", "WayBack"};
  return out << "{" << t.AtMs << ", " << t.Code << ", " << names[static_cast<int>(t.Action)] << "}";
}

constexpr uint32_t kPlain = 1;             // no held list, no steps: acts at once
constexpr uint32_t kWithHeld = 2;          // has a held list
constexpr uint32_t kArrow = 3;             // steps while held (Up, Down, a replayed button)
constexpr uint32_t kShowHide = 4;          // the way back
constexpr uint32_t kReplayedShowHide = 5;  // the way back, while a program gets the repeats
// One-letter phases keep the case table below readable.
constexpr int32_t D = kPressDown;
constexpr int32_t R = kPressRepeat;
constexpr int32_t U = kPressUp;
constexpr int32_t N = kPressUnphased;

// All three traits are set for every code, so kPlain and any unlisted code get none;
// kReplayedShowHide is the only code with both Repeats and WayBack.
ButtonTraits TraitsOf(uint32_t code) {
  ButtonTraits traits;
  traits.HasHeldList = code == kWithHeld;
  traits.Repeats = code == kArrow || code == kReplayedShowHide;
  traits.WayBack = code == kShowHide || code == kReplayedShowHide;
  return traits;
}

std::vector<Timed> Drive(const std::vector<Message>& messages, uint64_t endMs) {
  PressTiming timing;
  std::vector<Timed> out;
  // Every outcome of one call gets the same time stamp.
  const auto keep = [&out](uint64_t at, const std::vector<PressOutcome>& outcomes) {
    for (const PressOutcome& o : outcomes) out.push_back({at, o.Code, o.Action});
  };
  // Asks NextDueMs again after each tick, because a tick can schedule the next step. A tick due
  // exactly at limitMs runs before the message at that time, so a Long due at 400 comes before an
  // event at 400.
  const auto tickUntil = [&](uint64_t limitMs) {
    for (std::optional<uint64_t> due = timing.NextDueMs(); due && *due <= limitMs; due = timing.NextDueMs())
      keep(*due, timing.Tick(*due));
  };
  for (const Message& m : messages) {
    tickUntil(m.AtMs);
    keep(m.AtMs, timing.Event(m.Code, m.Phase, m.AtMs, TraitsOf));
  }
  // Ticks on after the last message, so a hold still running can end in its Long or WayBack.
  tickUntil(endMs);
  return out;
}

// A held button's frames every 110 ms from fromMs to toMs.
std::vector<Message> Frames(uint32_t code, uint64_t fromMs, uint64_t toMs, int32_t phase) {
  // Frames lie 110 ms apart; for example, 0 to 1000 gives ten frames, at 0, 110, and so on up to
  // 990.
  std::vector<Message> frames;
  for (uint64_t at = fromMs; at <= toMs; at += 110)
    frames.push_back({at, code, at == fromMs && phase == R ? D : phase});
  return frames;
}

// A receiver that repeats fast: every 10 ms.
std::vector<Message> FastRepeats(uint32_t code, uint64_t fromMs, uint64_t toMs) {
  std::vector<Message> frames;
  // Only repeats, with no press of their own, so they continue a hold that is already running.
  for (uint64_t at = fromMs; at <= toMs; at += 10) frames.push_back({at, code, kPressRepeat});
  return frames;
}

// a is taken by value, so the result is a new vector and the caller's vectors are left as they
// were.
std::vector<Message> Join(std::vector<Message> a, const std::vector<Message>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
}  // namespace

// Each case runs on a fresh PressTiming up to 10000 ms. For the held arrow, the press at 0 gives a
// Short, the first Step comes at 500, then 650, 800 and 950; the release at 1000 comes before the
// Step due at 1100. Those Steps come from ticks, so the fast repeats from 905 add none.
TEST(PressTiming, ShortLongAndStepsOverPressRepeatReleaseSequences) {
  using A = PressAction;
  struct Case {
    const char* what;
    std::vector<Message> messages;
    std::vector<Timed> expected;
  };
  // clang-format off
  const Case cases[] = {
      {"a button without a held list acts at its press, not at its release",
       {{0, kPlain, D}, {250, kPlain, U}}, {{0, kPlain, A::Short}}},
      {"...and held, it does nothing more", Join(Frames(kPlain, 0, 1000, R), {{1250, kPlain, U}}),
       {{0, kPlain, A::Short}}},
      {"a held list: a tap is a short press at its release", {{0, kWithHeld, D}, {250, kWithHeld, U}},
       {{250, kWithHeld, A::Short}}},
      {"a held list: released just before the threshold is still short", {{0, kWithHeld, D}, {399, kWithHeld, U}},
       {{399, kWithHeld, A::Short}}},
      {"a held list: held to the threshold is one long press, nothing at the release",
       Join(Frames(kWithHeld, 0, 1500, R), {{1750, kWithHeld, U}}), {{400, kWithHeld, A::Long}}},
      {"an arrow held: a step at once, then after 500 ms one every 150 ms however fast the frames",
       Join(Join(Frames(kArrow, 0, 900, R), FastRepeats(kArrow, 905, 995)), {{1000, kArrow, U}}),
       {{0, kArrow, A::Short}, {500, kArrow, A::Step}, {650, kArrow, A::Step}, {800, kArrow, A::Step},
        {950, kArrow, A::Step}}},
      {"an arrow tapped twice", {{0, kArrow, D}, {250, kArrow, U}, {300, kArrow, D}, {550, kArrow, U}},
       {{0, kArrow, A::Short}, {300, kArrow, A::Short}}},
      {"another button while one is held ends the hold", {{0, kWithHeld, D}, {100, kPlain, D}, {200, kPlain, U}},
       {{100, kWithHeld, A::Short}, {100, kPlain, A::Short}}},
      {"show/hide held 2 s: its press at once, the way back at 2 s, once",
       Join(Frames(kShowHide, 0, 3000, R), {{3100, kShowHide, U}}),
       {{0, kShowHide, A::Short}, {2000, kShowHide, A::WayBack}}},
      {"show/hide held over a program that gets its repeats: steps until the way back, none after",
       Join(Frames(kReplayedShowHide, 0, 2500, R), {{2750, kReplayedShowHide, U}}),
       {{0, kReplayedShowHide, A::Short}, {500, kReplayedShowHide, A::Step}, {650, kReplayedShowHide, A::Step},
        {800, kReplayedShowHide, A::Step}, {950, kReplayedShowHide, A::Step}, {1100, kReplayedShowHide, A::Step},
        {1250, kReplayedShowHide, A::Step}, {1400, kReplayedShowHide, A::Step}, {1550, kReplayedShowHide, A::Step},
        {1700, kReplayedShowHide, A::Step}, {1850, kReplayedShowHide, A::Step}, {2000, kReplayedShowHide, A::Step},
        {2000, kReplayedShowHide, A::WayBack}}},
      {"show/hide let go at 1.9 s: no way back", {{0, kShowHide, D}, {1900, kShowHide, U}},
       {{0, kShowHide, A::Short}}},
      {"a release that comes late, with no repeat before it, was a tap: no way back, no steps",
       {{0, kShowHide, D}, {2500, kShowHide, U}, {3000, kArrow, D}, {4000, kArrow, U}},
       {{0, kShowHide, A::Short}, {3000, kArrow, A::Short}}},
      {"a held list with phases: long by the release alone, for remotes that repeat late",
       {{0, kWithHeld, D}, {500, kWithHeld, R}, {900, kWithHeld, U}}, {{400, kWithHeld, A::Long}}},
      {"a repeat whose press was lost is a press", {{0, kPlain, R}, {100, kPlain, R}, {200, kPlain, U}},
       {{0, kPlain, A::Short}}},
      {"a release of another button changes nothing", {{0, kWithHeld, D}, {100, kPlain, U}, {500, kWithHeld, U}},
       {{400, kWithHeld, A::Long}}},
      {"a release of the button before, come late after another's press, leaves the new hold alone",
       {{0, kPlain, D}, {100, kWithHeld, D}, {110, kPlain, U}, {500, kWithHeld, R}, {600, kWithHeld, U}},
       {{0, kPlain, A::Short}, {500, kWithHeld, A::Long}}},
      {"presses with no release between, as a receiver without releases sends quick taps: each acts at once",
       {{0, kPlain, D}, {20, kPlain, D}, {40, kArrow, D}, {60, kPlain, D}, {310, kPlain, U}},
       {{0, kPlain, A::Short}, {20, kPlain, A::Short}, {40, kArrow, A::Short}, {60, kPlain, A::Short}}},
      {"a held list pressed again with no release between: the first short, the second its own",
       {{0, kWithHeld, D}, {100, kWithHeld, D}, {300, kWithHeld, U}},
       {{100, kWithHeld, A::Short}, {300, kWithHeld, A::Short}}},
      // Without phases: holds inferred from copies of the code.
      {"no phases, no held list: every copy of a tap is a press of its own, as it always was",
       {{0, kPlain, N}, {700, kPlain, N}}, {{0, kPlain, A::Short}, {700, kPlain, A::Short}}},
      {"no phases, a held list: no copy by the threshold is a short press", {{0, kWithHeld, N}},
       {{400, kWithHeld, A::Short}}},
      {"no phases, a held list: copies every 110 ms are a hold", Frames(kWithHeld, 0, 1000, N),
       {{400, kWithHeld, A::Long}}},
      {"no phases, an arrow: each copy acts, as it always did, and no step of its own",
       {{0, kArrow, N}, {110, kArrow, N}, {150, kArrow, N}, {1000, kArrow, N}},
       {{0, kArrow, A::Short}, {110, kArrow, A::Short}, {150, kArrow, A::Short}, {1000, kArrow, A::Short}}},
      {"no phases, show/hide held by a tuner polling every 500 ms: its copies act, then the way back",
       {{0, kShowHide, N}, {500, kShowHide, N}, {1000, kShowHide, N}, {1500, kShowHide, N}, {2000, kShowHide, N},
        {2400, kShowHide, N}},
       {{0, kShowHide, A::Short}, {500, kShowHide, A::Short}, {1000, kShowHide, A::Short}, {1500, kShowHide, A::Short},
        {2000, kShowHide, A::WayBack}}},
      {"an lParam that is no phase counts as none", {{0, kWithHeld, 77}}, {{400, kWithHeld, A::Short}}},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(Drive(c.messages, 10000), c.expected) << c.what;
}

// With the threshold at 250, the Down of a held-list button gives nothing and sets 250 as due; the
// Up that follows the Long gives nothing more and leaves nothing due.
TEST(PressTiming, TheThresholdIsASetting) {
  PressTiming timing;
  timing.SetLongPressMs(250);
  EXPECT_TRUE(timing.Event(kWithHeld, D, 0, TraitsOf).empty());
  ASSERT_EQ(timing.NextDueMs(), std::optional<uint64_t>(250));
  EXPECT_EQ(timing.Tick(250), (std::vector<PressOutcome>{{kWithHeld, PressAction::Long}}));
  EXPECT_EQ(timing.Event(kWithHeld, U, 300, TraitsOf), std::vector<PressOutcome>{});
  EXPECT_FALSE(timing.NextDueMs()) << "nothing held, nothing due";
}

// No stored value gives 400; zero and negative values clamp up to kMinLongPressMs, and values too
// large clamp down to kMaxLongPressMs.
TEST(PressTiming, TheStoredThreshold) {
  EXPECT_EQ(LongPressMsOfStored(std::nullopt), 400u);
  EXPECT_EQ(LongPressMsOfStored(250), 250u);
  EXPECT_EQ(LongPressMsOfStored(0), kMinLongPressMs);
  EXPECT_EQ(LongPressMsOfStored(-5), kMinLongPressMs);
  EXPECT_EQ(LongPressMsOfStored(99999), kMaxLongPressMs);
}

// Steps are due at 500, then every 150 ms. A tick at 1000 that missed 500, 650, 800 and 950 gives
// one Step only, and the next one stays on that grid at 1100 (500 + 4 × 150), not 150 ms after the
// late tick.
TEST(PressTiming, ALateTickStepsOnceAndKeepsThePace) {
  PressTiming timing;
  timing.Event(kArrow, D, 0, TraitsOf);
  timing.Event(kArrow, R, 100, TraitsOf);
  EXPECT_EQ(timing.Tick(1000), (std::vector<PressOutcome>{{kArrow, PressAction::Step}}));
  EXPECT_EQ(timing.NextDueMs(), std::optional<uint64_t>(1100));
}
