#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/media_center_report.h"
#include "plugins/hidremote/remote_input.h"
#include "plugins/plugin_common/press_phases.h"

namespace {
using Codes = std::vector<int32_t>;
constexpr uint64_t kRemote = 0x1234;
constexpr uint64_t kKeyboard = 0x5678;
constexpr uint16_t kVkDown = 0x28;
constexpr uint16_t kVkShift = 0x10;
constexpr uint16_t kVkVolumeUp = 0xAF;

class RemoteInputTest : public testing::Test {
 protected:
  // What the plug-in posts: first presses and repeats.
  Codes posted;
  Codes released;
  RemoteInput input{
      [this](int32_t code, HoldPhase phase) { (phase == HoldPhase::kUp ? released : posted).push_back(code); }};

  void Key(uint64_t device, uint16_t key, bool up, uint64_t timeMs, bool injected = false) {
    RemoteKeyEvent event;
    event.Device = device;
    event.FromRemote = device == kRemote;
    event.Injected = injected;
    event.VirtualKey = key;
    event.KeyUp = up;
    event.TimeMs = timeMs;
    input.Key(event);
  }
};

TEST_F(RemoteInputTest, KeysCountOnlyFromARemoteAndNeverWhenInjected) {
  Key(kKeyboard, kVkDown, false, 0);
  Key(kKeyboard, kVkDown, true, 10);
  Key(kRemote, kVkDown, false, 1000, /*injected=*/true);
  Key(kRemote, kVkDown, true, 1010, /*injected=*/true);
  EXPECT_EQ(posted, Codes{});
  Key(kRemote, kVkDown, false, 2000);
  Key(kRemote, kVkDown, true, 2010);
  Key(kRemote, '7', false, 3000);
  EXPECT_EQ(posted, (Codes{kDown, kDigit7}));
}

// First event, nothing for half a second, then the key's own repeats no
// faster than one per 150 ms; a release ends the hold, so the next event is
// a new press.
TEST_F(RemoteInputTest, AHeldKeyRepeatsAfterHalfASecond) {
  for (uint64_t at : {0, 100, 300, 499, 500, 600, 700}) Key(kRemote, kVkDown, false, at);
  EXPECT_EQ(posted, (Codes{kDown, kDown, kDown}));  // 0, 500, 700
  Key(kRemote, kVkDown, true, 710);
  EXPECT_EQ(released, Codes{kDown});
  Key(kRemote, kVkDown, false, 720);
  Key(kRemote, kVkDown, false, 800);
  EXPECT_EQ(posted.size(), 4u);
  // Another button starts its own hold.
  Key(kRemote, '1', false, 900);
  Key(kRemote, '1', false, 1000);
  EXPECT_EQ(posted, (Codes{kDown, kDown, kDown, kDown, kDigit1}));
}

TEST_F(RemoteInputTest, ShiftOnTheRemoteMakesStarAndHash) {
  Key(kKeyboard, kVkShift, false, 0);  // the real keyboard's Shift is not the remote's
  Key(kRemote, '8', false, 10);
  Key(kRemote, '8', true, 20);
  Key(kRemote, kVkShift, false, 30);
  Key(kRemote, '8', false, 40);
  Key(kRemote, '8', true, 50);
  Key(kRemote, '3', false, 60);
  Key(kRemote, '3', true, 70);
  Key(kRemote, kVkShift, true, 80);
  Key(kRemote, '3', false, 90);
  EXPECT_EQ(posted, (Codes{kDigit8, kStar, kHash, kDigit3}));
}

TEST_F(RemoteInputTest, ReportsPressHoldAndReleaseTheirUsages) {
  input.Usages(kKeyboard, 0x0C, {0xCD}, 0);    // any device's consumer keys count
  input.Usages(kKeyboard, 0x0C, {0xCD}, 200);  // the same report again: held
  EXPECT_EQ(input.NextTickMs(), 500u);
  input.Tick(500);                             // held for half a second: a repeat
  input.Usages(kKeyboard, 0x0C, {0xCD}, 600);  // no more than the timer's
  input.Usages(kKeyboard, 0x0C, {}, 700);      // released
  EXPECT_EQ(input.NextTickMs(), std::nullopt);
  input.Usages(kKeyboard, 0x0C, {0xCD}, 710);  // a new press
  input.Usages(kKeyboard, 0x0C, {}, 720);
  input.Usages(kRemote, 0xFFBC, {0x0D}, 800);  // the green Start button
  input.Usages(kRemote, 0xFFBC, {}, 850);
  input.Usages(kRemote, 0xFFBC, {0x77}, 900);  // a code no button has
  input.Usages(kRemote, 0x01, {0x82}, 1000);   // standby
  input.Tick(1500);                            // which never repeats
  EXPECT_EQ(posted, (Codes{kPlayPause, kPlayPause, kPlayPause, kStart, kPowerSleep}));
}

TEST_F(RemoteInputTest, AButtonReportedByTwoSourcesIsOnePress) {
  // A keyboard-type remote's volume key: a consumer report and, from the
  // same device, a key a moment later.
  input.Usages(kRemote, 0x0C, {0xE9}, 0);
  input.Usages(kRemote, 0x0C, {}, 30);
  Key(kRemote, kVkVolumeUp, false, 40);
  Key(kRemote, kVkVolumeUp, true, 60);
  EXPECT_EQ(posted, Codes{kVolumeUp});
  // Later it is a press of its own.
  Key(kRemote, kVkVolumeUp, false, 400);
  EXPECT_EQ(posted, (Codes{kVolumeUp, kVolumeUp}));
}

TEST_F(RemoteInputTest, AnUnpluggedDeviceReleasesWhatItHeld) {
  input.Usages(kRemote, 0x0C, {0xB0}, 0);
  input.DeviceRemoved(kRemote);
  input.Usages(kRemote, 0x0C, {0xB0}, 100);  // plugged back in, pressed again
  Key(kRemote, kVkShift, false, 200);
  input.DeviceRemoved(kRemote);
  Key(kRemote, '8', false, 300);  // its Shift went with it
  EXPECT_EQ(posted, (Codes{kPlay, kPlay, kDigit8}));
}

// The Media Center remote's own report, byte by byte: report id 2, then the
// code of the button held (Microsoft's codes for the buttons that Windows
// delivers only as raw input), 0 once it is let go.
TEST_F(RemoteInputTest, MediaCenterReportsPressTheirButtons) {
  struct ReportCase {
    uint8_t Code;
    int32_t Button;
  };
  const ReportCase cases[] = {
      {0x0D, kStart},    {0x25, kLiveTv},   {0x48, kRecordedTv}, {0x24, kDvdMenu},
      {0x5A, kTeletext}, {0x5B, kRed},      {0x5C, kGreen},      {0x5D, kYellow},
      {0x5E, kBlue},     {0x46, kMyTv},     {0x47, kMyMusic},    {0x49, kMyPictures},
      {0x4A, kMyVideos}, {0x4B, kDvdAngle}, {0x4C, kDvdAudio},   {0x4D, kDvdSubtitle},
  };
  uint64_t now = 0;
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "code 0x" << std::hex << int{c.Code});
    posted.clear();
    const uint8_t down[] = {0x02, c.Code};
    const uint8_t up[] = {0x02, 0x00};
    for (int repeat = 0; repeat < 3; ++repeat) {  // held for 200 ms: one press
      input.Usages(kRemote, 0xFFBC, *MediaCenterUsages(down, sizeof down), now += 100);
    }
    input.Usages(kRemote, 0xFFBC, *MediaCenterUsages(up, sizeof up), now += 100);
    input.Usages(kRemote, 0xFFBC, *MediaCenterUsages(down, sizeof down), now += 1000);
    EXPECT_EQ(posted, (Codes{c.Button, c.Button}));
  }
  // A code no button has, and reports too short to hold a code.
  posted.clear();
  const uint8_t unknown[] = {0x02, 0x99, 0x00};
  input.Usages(kRemote, 0xFFBC, *MediaCenterUsages(unknown, sizeof unknown), now += 1000);
  const uint8_t idOnly[] = {0x02};
  EXPECT_FALSE(MediaCenterUsages(idOnly, sizeof idOnly));
  EXPECT_FALSE(MediaCenterUsages(nullptr, 0));
  EXPECT_EQ(posted, Codes{});
}

}  // namespace

namespace {
// What each kind of host receives for a tap and a hold of a consumer
// button: one that asked for phases gets every event with its phase, any
// other the presses and repeats, unphased, as the plug-in always posted them.
TEST(RemoteInputPhases, AHostThatAskedGetsEveryEventWithItsPhaseAndAnyOtherThePresses) {
  using Events = std::vector<std::pair<int32_t, int32_t>>;
  for (const bool asked : {false, true}) {
    AgreeToPressPhases(asked ? kPressPhasesVersion : 0);
    Events posted;
    RemoteInput input([&](int32_t code, HoldPhase phase) {
      PostPressEvent([&](int32_t button, int32_t lParam) { posted.emplace_back(button, lParam); }, code,
                     PluginPhase(phase), /*olderHostsSeeIt=*/phase != HoldPhase::kUp);
    });
    input.Usages(kKeyboard, 0x0C, {0xCD}, 0);
    input.Usages(kKeyboard, 0x0C, {}, 100);
    input.Usages(kKeyboard, 0x0C, {0xCD}, 1000);
    input.Tick(1500);
    input.Usages(kKeyboard, 0x0C, {}, 1600);
    const Events expected =
        asked ? Events{{kPlayPause, kPressDown},
                       {kPlayPause, kPressUp},
                       {kPlayPause, kPressDown},
                       {kPlayPause, kPressRepeat},
                       {kPlayPause, kPressUp}}
              : Events{{kPlayPause, kPressUnphased}, {kPlayPause, kPressUnphased}, {kPlayPause, kPressUnphased}};
    EXPECT_EQ(posted, expected) << (asked ? "a host that asked for phases" : "a host that did not");
  }
  AgreeToPressPhases(0);
}
}  // namespace
