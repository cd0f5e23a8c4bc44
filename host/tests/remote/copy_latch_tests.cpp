#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "host/remote/copy_latch.h"

namespace {
// Copies as the program's queue delivers them: {window, code, phase, time}.
struct Case {
  std::string Name;
  std::vector<PressCopy> Copies;
  std::vector<size_t> Acted;      // the indices of the copies that act
  std::set<uintptr_t> Gone = {};  // windows gone from the start
};

constexpr uintptr_t A = 1, B = 2, C = 3;

TEST(CopyLatchTest, EachBroadcastActsOnceAndTheLatchMovesToTheFirstCopy) {
  // clang-format off
  const Case cases[] = {
      {"the first copy latches; the other copies of its broadcast do not act",
       {{A, 5, 1, 100}, {B, 5, 1, 100}, {C, 5, 1, 100}},
       {0}},
      {"a copy that came before the latched window's moves the latch there, after that press acted",
       {{C, 5, 1, 100},                                    // latches on C
        {A, 6, 1, 120}, {B, 6, 1, 120}, {C, 6, 1, 120},    // acts on C's copy, latches on A
        {A, 7, 1, 140}, {B, 7, 1, 140}, {C, 7, 1, 140},    // acts on A's copy
        {A, 7, 3, 141}, {B, 7, 3, 141}, {C, 7, 3, 141}},
       {0, 3, 4, 7}},
      {"the same code pressed twice in the same ms is two presses: A's copy repeats",
       {{B, 5, 0, 100}, {A, 6, 0, 120}, {B, 6, 0, 120},    // acts on B's, latches on A
        {A, 6, 0, 120}, {B, 6, 0, 120}, {A, 6, 0, 120}, {B, 6, 0, 120}},
       {0, 2, 3, 5}},
      {"a copy for another window of another press moves nothing",
       {{A, 1, 0, 100}, {B, 2, 0, 110}, {A, 3, 0, 120}, {B, 3, 0, 120}},
       {0, 2}},
      {"copies of the last press after the latched window's do not move the latch to them",
       {{B, 5, 1, 100},                                    // latches on B
        {A, 6, 1, 120}, {B, 6, 1, 120}, {C, 6, 1, 120},    // acts on B's, latches on A
        {A, 6, 3, 130}, {B, 6, 3, 130}, {C, 6, 3, 130},    // acts on A's; C's trails it
        {A, 7, 1, 140}, {B, 7, 1, 140}, {C, 7, 1, 140}},
       {0, 2, 4, 7}},
      {"a latched window that has gone latches anew on the next copy",
       {{C, 5, 1, 100}, {A, 6, 1, 120}, {B, 6, 1, 120}},
       {0, 1},
       {C}},
      {"a latched window that goes amid its press's copies: the rest of them latch, and do not act",
       {{A, 5, 1, 100}, {B, 5, 1, 100}, {C, 5, 1, 100}, {B, 6, 1, 120}, {C, 6, 1, 120}},
       {0, 3},
       {A}},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::set<uintptr_t> gone;
    CopyLatch latch([&](uintptr_t window) { return gone.count(window) == 0; });
    std::vector<size_t> acted;
    for (size_t i = 0; i < c.Copies.size(); ++i) {
      if (latch.Accept(c.Copies[i])) acted.push_back(i);
      // The windows of the case go once the first copy has latched.
      if (i == 0) gone = c.Gone;
    }
    EXPECT_EQ(acted, c.Acted) << c.Name;
  }
}
}  // namespace
