// Which processes make up a started program, and when it has ended, with
// made-up process lists.
#include <gtest/gtest.h>

#include "host/launch/process_family.h"

namespace {
// A start time in milliseconds, which each case offsets. kLater falls one millisecond past the
// hand-off window, so anything judged at kLater sees the start as no longer recent.
constexpr uint64_t kStart = 1000000;
constexpr uint64_t kLater = kStart + ProcessFamily::kHandOffMs + 1;
constexpr char kPlayer[] = "C:\\Programs\\Player\\player.exe";

// The defaults describe a live process that has no window. Arguments keep the ProcessSighting
// field order: id, parent, alive, window.
ProcessSighting Process(uint32_t id, uint32_t parent, bool alive = true, bool window = false) {
  return {id, parent, alive, window};
}
}  // namespace

// The list is out of order: 300 comes before its parent 200, yet both join. So AdoptChildren must
// keep adopting until a pass adds nothing. 400's parent 50 is no member, 500 is its own parent,
// and id 0 is refused even with parent 100.
TEST(ProcessFamily, ChildrenAndTheirChildrenJoinInAnyOrderStrangersDoNot) {
  ProcessFamily family(100, kPlayer, kStart);
  // The grandchild is listed before its parent; 400's parent is no member.
  const std::vector<ProcessSighting> list{Process(300, 200), Process(200, 100), Process(400, 50), Process(500, 500),
                                          Process(0, 100)};
  EXPECT_EQ(family.AdoptChildren(list), (std::vector<uint32_t>{200, 300}));
  EXPECT_TRUE(family.Has(100) && family.Has(200) && family.Has(300));
  EXPECT_FALSE(family.Has(400) || family.Has(500) || family.Has(0));
  // A second pass over the same list finds only members already adopted, so it returns nothing
  // new.
  EXPECT_TRUE(family.AdoptChildren(list).empty()) << "members are taken in once";
  // AdoptAll ignores parentage. It skips the existing member 100 and id 0, and returns only 600.
  EXPECT_EQ(family.AdoptAll({100, 600, 0}), (std::vector<uint32_t>{600})) << "a job's list joins whole";
  EXPECT_TRUE(ProcessFamily().AdoptChildren(list).empty()) << "no started program, no family";
}

TEST(ProcessFamily, AProcessOfTheEntrysProgramInFrontSoonAfterTheStartIsAHandOff) {
  const struct {
    uint32_t id;
    const char* path;
    uint64_t now;
    bool joins;
  } cases[] = {
      {700, kPlayer, kStart + 200, true},
      {700, "c:/programs/player/PLAYER.EXE", kStart + ProcessFamily::kHandOffMs - 1, true},
      {700, kPlayer, kLater, false},                           // too late: a program the user opened
      {700, "C:\\Windows\\notepad.exe", kStart + 200, false},  // another program
      {700, "", kStart + 200, false},
      {0, kPlayer, kStart + 200, false},
  };
  // Each case builds a fresh family, so a joined process never leaks into the next case. The path
  // comparison ignores case and slash direction. kHandOffMs - 1 still joins. An empty path or id 0
  // never does.
  for (const auto& c : cases) {
    ProcessFamily family(100, kPlayer, kStart);
    EXPECT_EQ(family.ConsiderForeground(c.id, c.path, c.now), c.joins) << c.path << " at " << c.now - kStart;
    EXPECT_EQ(family.Has(c.id), c.joins);
  }
}

TEST(ProcessFamily, ItRunsWhileAMemberIsTheStartedProcessOrHasAWindowOrTheStartIsRecent) {
  const struct {
    const char* what;
    std::vector<ProcessSighting> members;
    uint64_t now;
    bool runs;
  } cases[] = {
      {"the started process alone, no window yet", {Process(100, 1)}, kLater, true},
      {"the started process ended, nothing else", {Process(100, 1, false)}, kStart + 10, false},
      {"a stub ended, its child shows a window", {Process(100, 1, false), Process(200, 100, true, true)}, kLater, true},
      {"a stub ended, its child has no window yet", {Process(100, 1, false), Process(200, 100)}, kStart + 500, true},
      {"a stub ended, its child left in the background", {Process(100, 1, false), Process(200, 100)}, kLater, false},
      {"every member ended", {Process(100, 1, false), Process(200, 100, false, true)}, kStart + 10, false},
      {"the members are not listed: ended", {}, kStart + 10, false},
      {"a stranger with a window does not count", {Process(100, 1, false), Process(999, 1, true, true)}, kLater, false},
  };
  for (const auto& c : cases) {
    ProcessFamily family(100, kPlayer, kStart);
    // Adopting first matters because Runs counts only members. Process 999 has parent 1, so it
    // stays a stranger and its window counts for nothing.
    family.AdoptChildren(c.members);
    EXPECT_EQ(family.Runs(c.members, c.now), c.runs) << c.what;
  }
  // A default-built family has no started process, so it never runs.
  EXPECT_FALSE(ProcessFamily().Runs({Process(100, 1)}, kStart));
}

TEST(ProcessFamily, AHandOffKeepsTheProgramRunningAfterTheStartedProcessHasGone) {
  ProcessFamily family(100, kPlayer, kStart);
  ASSERT_TRUE(family.ConsiderForeground(800, kPlayer, kStart + 300));
  // Process 800's parent 5 is no member. It counts only because ConsiderForeground took it in, and
  // it keeps the program running while it is alive with a window.
  EXPECT_TRUE(family.Runs({Process(100, 1, false), Process(800, 5, true, true)}, kLater));
  EXPECT_FALSE(family.Runs({Process(100, 1, false), Process(800, 5, false, true)}, kLater));
}
