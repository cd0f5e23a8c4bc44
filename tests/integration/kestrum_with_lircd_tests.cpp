// Kestrum.exe under Wine with LircLink as its receiver and Debian's lircd as
// the WinLIRC server: lines that lircd sends for "irsend SIMULATE" move the
// on-screen menu. Run through plugins/lirclink/tests/with_lircd.sh, which
// owns lircd and sends the lines this test asks for.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/integration/menu_under_remote.h"
#include "testsupport/lircd_requests.h"
#include "testsupport/message_pump.h"

using namespace menu_under_remote;

namespace {

// The remote that scripts/run.sh serves too; a button's code is its place in
// the description's list of codes.
const std::string kDemoConf = std::string(KESTRUM_LIRCLINK_DIR_WIN) + "\\kestrum-demo.lircd.conf";
constexpr int32_t kCodeOfKey1 = 14;  // a button the menu does not answer
constexpr int32_t kDownCode = 33;

}  // namespace

TEST(KestrumWithLircd, TheDemoRemoteShowsMovesAndHidesTheMenu) {
  LircdRequests presser;
  ASSERT_TRUE(presser.Available()) << "run through with_lircd.sh";
  ScopedRegistryKey lirc(HKEY_LOCAL_MACHINE, "Software\\Lirc");
  lirc.SetText("conf", kDemoConf);
  KestrumFolder folder;
  // KEY_UP, KEY_DOWN, KEY_OK and KEY_MENU stand at these places in the demo
  // remote's description, and LircLink posts a button's place as its code.
  UseShippedPlugin(folder, "LircLink.dll", "WinLirc", {35, 33, 34, 28});
  // A window of this process gets a copy of every broadcast, as Kestrum's do.
  DuMessageCollector posted;

  KestrumProcess kestrum(folder);
  const HWND menu = WaitForBuiltMenu(kestrum);
  ASSERT_NE(menu, nullptr) << Describe(kestrum);

  // lircd sends a line only to the clients connected at that moment, so
  // press a button the menu ignores until one comes through.
  bool connected = false;
  for (int attempt = 0; attempt < 20 && !connected; ++attempt) {
    ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_1", "00")}));
    connected = PumpMessagesUntil(
        [&] {
          for (int32_t code : posted.Take()) connected = connected || code == kCodeOfKey1;
          return connected;
        },
        1000);
  }
  ASSERT_TRUE(connected) << "no line from lircd reached Kestrum's LircLink";
  EXPECT_FALSE(IsWindowVisible(menu));

  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_MENU", "00")}));
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  ASSERT_TRUE(WaitForMenu(kestrum, {"Player", "Viewer", "Games"}, 0)) << Describe(kestrum);

  struct Step {
    const char* button;
    Rows rows;
    int highlighted;
  };
  const Step steps[] = {
      {"KEY_DOWN", {"Player", "Viewer", "Games"}, 1},
      {"KEY_DOWN", {"Player", "Viewer", "Games"}, 2},
      {"KEY_DOWN", {"Viewer", "Games", "Radio"}, 2},  // off the bottom row: scrolls by one
      {"KEY_UP", {"Viewer", "Games", "Radio"}, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.button);
    ASSERT_TRUE(presser.Press({DemoRemoteLine(step.button, "00")}));
    ASSERT_TRUE(WaitForMenu(kestrum, step.rows, step.highlighted)) << Describe(kestrum);
  }

  // A repeat line (the button held) moves nothing: had the up moved, the down
  // behind it would bring the highlight back to the middle row, never lower.
  posted.Take();
  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_UP", "01"), DemoRemoteLine("KEY_DOWN", "00")}));
  EXPECT_EQ(CodesPostedUntil(posted, kDownCode), std::vector<int32_t>{kDownCode});
  EXPECT_TRUE(WaitForMenu(kestrum, {"Viewer", "Games", "Radio"}, 2)) << Describe(kestrum);

  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_MENU", "00")}));
  EXPECT_TRUE(WaitForVisible(menu, false, kWait));
  EXPECT_TRUE(kestrum.Running());
}
