// Kestrum.exe under Wine with Studio307Link as its receiver, on the test
// build's stand-in for the card's library: raw remote words that the stand-in
// hands to the plug-in's polls move the on-screen menu.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "plugins/tuner_common/aver_remote.h"
#include "tests/integration/menu_under_remote.h"

using namespace menu_under_remote;

namespace {

// Raw words and the codes the plug-in posts for them.
constexpr uint32_t kUpWord = 0xC3;        // 35
constexpr uint32_t kDownWord = 0x43;      // 33
constexpr uint32_t kHideShowWord = 0x3A;  // 28
// Bit 1 clear: no button. With that bit ignored it would be 35, up.
constexpr uint32_t kUpWithoutFlag = 0xC1;
constexpr int32_t kDownCode = 33;

std::string CallLog(const AverStandInScript& script) {
  std::string text;
  for (const std::string& call : script.Calls()) text += call + "\n";
  return text;
}

// The card's button that posts code: the menu's buttons are stored by index.
int IndexOfCode(int32_t code) {
  for (int32_t i = 0; i < kAverButtons.Count; ++i) {
    if (ButtonOrder(kAverButtons, i) == code) return i;
  }
  return -1;
}

}  // namespace

TEST(KestrumWithStudio307Link, RawWordsFromTheCardShowMoveAndHideTheMenu) {
  // Made before Kestrum starts: the child inherits the stand-in's script folder.
  ReadyStudio307LinkStandIn ready;
  KestrumFolder folder;
  UseShippedPlugin(folder, "Studio307Link.dll", "AverTV Studio 307_305",
                   {IndexOfCode(35), IndexOfCode(33), IndexOfCode(34), IndexOfCode(28)});
  DuMessageCollector posted;

  KestrumProcess kestrum(folder);
  const HWND menu = WaitForBuiltMenu(kestrum);
  ASSERT_NE(menu, nullptr) << Describe(kestrum);
  // The poll timer runs once the receiver is active.
  ASSERT_TRUE(WaitUntil([&] { return CountCallsStartingWith(ready.script.Calls(), "AVER_GetRemoteData") > 0; }, kWait))
      << CallLog(ready.script);

  // One word at a time: the stand-in hands out one per poll. A press is its
  // word and then a poll without one, as the card reports a button let go:
  // the same word at two polls in a row is a button held.
  const auto press = [&](uint32_t word) {
    ready.script.QueueRawWords({word, 0});
    return WaitUntil([&] { return ready.script.RawWordsTaken(); }, kWait);
  };

  ASSERT_TRUE(press(kHideShowWord)) << CallLog(ready.script);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  ASSERT_TRUE(WaitForMenu(kestrum, {"Player", "Viewer", "Games"}, 0)) << Describe(kestrum);

  struct Step {
    uint32_t word;
    Rows rows;
    int highlighted;
  };
  const Step steps[] = {
      {kDownWord, {"Player", "Viewer", "Games"}, 1},
      {kDownWord, {"Player", "Viewer", "Games"}, 2},
      {kDownWord, {"Viewer", "Games", "Radio"}, 2},  // off the bottom row: scrolls by one
      {kUpWord, {"Viewer", "Games", "Radio"}, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.word);
    ASSERT_TRUE(press(step.word));
    ASSERT_TRUE(WaitForMenu(kestrum, step.rows, step.highlighted)) << Describe(kestrum);
  }

  // A word without the button flag moves nothing: had it moved up, the down
  // behind it would bring the highlight back to the middle row, never lower.
  posted.Take();
  ASSERT_TRUE(press(kUpWithoutFlag));
  ASSERT_TRUE(press(kDownWord));
  EXPECT_EQ(CodesPostedUntil(posted, kDownCode), std::vector<int32_t>{kDownCode});
  EXPECT_TRUE(WaitForMenu(kestrum, {"Viewer", "Games", "Radio"}, 2)) << Describe(kestrum);

  ASSERT_TRUE(press(kHideShowWord));
  EXPECT_TRUE(WaitForVisible(menu, false, kWait));
  EXPECT_TRUE(kestrum.Running());
}
