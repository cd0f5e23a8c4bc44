// Kestrum.exe under Wine with LircLink as its receiver and Debian's lircd as
// the WinLIRC server: lines that lircd sends for "irsend SIMULATE" move the
// on-screen menu. Run through plugins/lirclink/tests/with_lircd.sh, which
// owns lircd and sends the lines this test asks for.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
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

// lircd sends a line only to the clients connected at that moment, so a
// button the menu ignores is pressed until one comes through.
bool ConnectedToLircd(LircdRequests& presser, DuMessageCollector& posted) {
  bool connected = false;
  for (int attempt = 0; attempt < 20 && !connected; ++attempt) {
    if (!presser.Press({DemoRemoteLine("KEY_1", "00")})) return false;
    connected = PumpMessagesUntil(
        [&] {
          for (int32_t code : posted.Take()) connected = connected || code == kCodeOfKey1;
          return connected;
        },
        1000);
  }
  return connected;
}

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

  ASSERT_TRUE(ConnectedToLircd(presser, posted)) << "no line from lircd reached Kestrum's LircLink";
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

namespace {
// The demo remote's KEY_PLAY and KEY_STOP: their places in its description.
constexpr int kPlayIndex = 4;
constexpr int kStopIndex = 6;

// A held button's frames as a remote sends them, about every 110 ms.
std::vector<std::string> HeldFrames(const char* button, int frames) {
  std::vector<std::string> lines;
  for (int repeat = 0; repeat < frames; ++repeat) {
    char count[8];
    std::snprintf(count, sizeof count, "%02x", repeat);
    if (repeat > 0) lines.push_back("sleep 0.11");
    lines.push_back(DemoRemoteLine(button, count));
  }
  return lines;
}

// Kestrum with LircLink on the demo remote and one entry, "Logger": the key
// logger, with the entry's key lists as given. StartLogger opens the menu
// with KEY_MENU, starts the entry with KEY_OK and waits for the logger's
// window in front.
struct LoggerEntry {
  explicit LoggerEntry(const std::string& keyLists) {
    lirc.SetText("conf", kDemoConf);
    UseShippedPlugin(folder, "LircLink.dll", "WinLirc", {35, 33, 34, 28});
    const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
    folder.Write("Drivers\\WinLirc\\DuMenu.ini", "[Logger]\r\nExeFileName=" + logger + "\r\nVisible=1\r\n" + keyLists);
  }

  std::vector<std::string> Logged() const { return Lines(folder.Read("apps\\logger.exe.log")); }

  void StartLogger() {
    ASSERT_TRUE(presser.Available()) << "run through with_lircd.sh";
    kestrum.emplace(folder);
    menu = kestrum->WaitForMenuWindow();
    ASSERT_NE(menu, nullptr) << Describe(*kestrum);
    ASSERT_TRUE(WaitUntil([&] { return kestrum->MenuRowTexts() == Rows{"Logger"}; }, kWait)) << Describe(*kestrum);
    ASSERT_TRUE(ConnectedToLircd(presser, posted)) << "no line from lircd reached Kestrum's LircLink";

    ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_MENU", "00")}));
    ASSERT_TRUE(WaitForVisible(menu, true, kWait));
    ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_OK", "00")}));
    ASSERT_TRUE(WaitUntil([&] { return CountOf(Logged(), "ready") >= 1; }, kWait)) << "OK did not start the entry";
    ASSERT_TRUE(WaitUntil([&] { return (loggerWindow = FindWindowA("KestrumTestKeyLogger", "Key logger")) != nullptr; },
                          kWait));
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == loggerWindow; }, kWait));
  }

  LircdRequests presser;
  ScopedRegistryKey lirc{HKEY_LOCAL_MACHINE, "Software\\Lirc"};
  KestrumFolder folder;
  DuMessageCollector posted;
  std::optional<KestrumProcess> kestrum;
  HWND menu = nullptr;
  HWND loggerWindow = nullptr;
};

}  // namespace

// A started program's entry gives KEY_PLAY a press's keys (A) and a long
// press's (B), and KEY_STOP a press's only (C). Kestrum asks LircLink for
// phases, so it sees each frame, and the release after the last.
TEST(KestrumWithLircd, ALongPressSendsTheHeldKeysOnceAndAButtonWithoutThemActsAtOnce) {
  LoggerEntry entry(std::to_string(kPlayIndex) + "=65\r\n" + std::to_string(kPlayIndex) + "L=66\r\n" +
                    std::to_string(kStopIndex) + "=67\r\n");
  ASSERT_NO_FATAL_FAILURE(entry.StartLogger());
  LircdRequests& presser = entry.presser;
  KestrumFolder& folder = entry.folder;
  const auto waitLogged = [&](const std::string& line, int count) {
    return WaitUntil([&] { return CountOf(entry.Logged(), line) >= count; }, kWait);
  };

  // A short press: one frame, released once the frames stop.
  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_PLAY", "00")}));
  EXPECT_TRUE(waitLogged("down 65", 1)) << "a short press did not send the press's keys";
  // A hold of about a second: the long press's keys, once.
  ASSERT_TRUE(presser.Press(HeldFrames("KEY_PLAY", 10)));
  EXPECT_TRUE(waitLogged("down 66", 1)) << "a hold did not send the long press's keys";

  // KEY_STOP has no long press: its keys go out while it is still held.
  // The key logger notes each key's time on the counter every process
  // shares; the frames end after the request has been handed over.
  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_STOP", "00"), "sleep 1"}));
  LARGE_INTEGER afterFrames;
  QueryPerformanceCounter(&afterFrames);
  ASSERT_TRUE(waitLogged("down 67", 1)) << "KEY_STOP sent nothing";
  long long stopAt = 0;
  for (const std::string& line : Lines(folder.Read("apps\\logger.exe.log.times")))
    if (line.size() > 8 && line.substr(line.size() - 8) == " down 67") stopAt = std::stoll(line);
  EXPECT_LT(stopAt, afterFrames.QuadPart) << "KEY_STOP waited for its release";

  const std::vector<std::string> lines = entry.Logged();
  EXPECT_EQ(CountOf(lines, "down 65"), 1) << "the hold sent the press's keys too";
  EXPECT_EQ(CountOf(lines, "down 66"), 1) << "the long press's keys went out more than once";
  EXPECT_EQ(CountOf(lines, "down 67"), 1);
  PostMessageA(entry.loggerWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(entry.kestrum->Running());
}

// A started program that stops taking its messages: holding show/hide for
// two seconds brings the menu over it with "Close Logger" first, and the
// remote ends it after the box's question. The same hold over a program
// that answers offers nothing.
TEST(KestrumWithLircd, HoldingShowHideOverAProgramThatDoesNotAnswerOffersToCloseIt) {
  LoggerEntry entry("");
  ASSERT_NO_FATAL_FAILURE(entry.StartLogger());
  LircdRequests& presser = entry.presser;
  KestrumProcess& kestrum = *entry.kestrum;
  const HWND menu = entry.menu;
  const HWND loggerWindow = entry.loggerWindow;
  DWORD loggerId = 0;
  GetWindowThreadProcessId(loggerWindow, &loggerId);
  const KernelHandle loggerProcess(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, loggerId));
  ASSERT_TRUE(loggerProcess);
  // Whatever the outcome, no hung logger outlives the test.
  struct EndAtLast {
    HANDLE process;
    ~EndAtLast() {
      if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
      WaitForSingleObject(process, 5000);
    }
  } endAtLast{loggerProcess.get()};

  // The logger answers: the hold brings the menu, with nothing to close.
  ASSERT_TRUE(presser.Press(HeldFrames("KEY_MENU", 24)));
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  ASSERT_TRUE(kestrum.Settle());
  EXPECT_EQ(kestrum.MenuRowTexts(), Rows{"Logger"}) << "a program that answers was offered to be closed";
  // Its entry brings the running logger forward again.
  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_OK", "00")}));
  ASSERT_TRUE(WaitForVisible(menu, false, kWait));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == loggerWindow; }, kWait));

  ASSERT_TRUE(PostMessageA(loggerWindow, WM_APP + 2, 0, 0));
  ASSERT_TRUE(WaitUntil([&] { return CountOf(entry.Logged(), "not answering") == 1; }, kWait));
  ASSERT_TRUE(presser.Press(HeldFrames("KEY_MENU", 24)));
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  ASSERT_TRUE(WaitForMenu(kestrum, {"Close Logger", "Logger"}, 0)) << Describe(kestrum);

  // OK asks first, in a box whose default is Cancel; Up moves to OK.
  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_OK", "00")}));
  const HWND box = kestrum.WaitForMessageBox("Attention!", kWait);
  ASSERT_NE(box, nullptr) << "no question before the program is ended";
  EXPECT_NE(KestrumProcess::MessageBoxText(box).find("' Logger ' does not answer"), std::string::npos)
      << KestrumProcess::MessageBoxText(box);
  EXPECT_EQ(WaitForSingleObject(loggerProcess.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "ended unasked";
  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_UP", "00")}));
  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_OK", "00")}));
  EXPECT_EQ(WaitForSingleObject(loggerProcess.get(), kWait), static_cast<DWORD>(WAIT_OBJECT_0))
      << "the program that did not answer still runs";
  EXPECT_TRUE(WaitForMenu(kestrum, {"Logger"}, 0)) << Describe(kestrum);
  EXPECT_TRUE(kestrum.Running());
}
