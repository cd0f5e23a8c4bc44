// What Kestrum says about its receiver, with LircLink and Debian's lircd:
// the status under the receiver list follows the server as it stops and
// starts, in the language in force; a receiver lost for ten seconds earns one
// notification from the tray icon; and a resume from sleep makes LircLink
// try at once instead of waiting out its back-off. Run through
// plugins/lirclink/tests/with_lircd.sh, which owns lircd.
#include <gtest/gtest.h>
#include <windows.h>

#include <commctrl.h>

#include <filesystem>
#include <string>

#include "host/menu/menu_messages.h"
#include "host/settings_ui/settings_ids.h"
#include "host/tests/support/window_driver.h"
#include "tests/integration/menu_under_remote.h"
#include "testsupport/lircd_requests.h"
#include "testsupport/message_pump.h"

using namespace menu_under_remote;

namespace {

const std::string kDemoConf = std::string(KESTRUM_LIRCLINK_DIR_WIN) + "\\kestrum-demo.lircd.conf";
constexpr wchar_t kReady[] = L"WinLirc: ready (connected to 127.0.0.1:8765)";
constexpr wchar_t kWaitingPrefix[] = L"WinLirc: waiting (127.0.0.1:8765, next try in ";

class ReceiverStatusTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(presser.Available()) << "run through with_lircd.sh";
    lirc.SetText("conf", kDemoConf);
    UseShippedPlugin(folder, "LircLink.dll", "WinLirc", {35, 33, 34, 28});
  }
  void TearDown() override { presser.Server("start"); }  // as the next test expects it

  // The line under the receiver list on the settings window's Localization page.
  std::wstring StatusShown() {
    const HWND settings = kestrum->FindWindowOfClass("TFormx");
    const HWND label = settings ? ControlByName(settings, "ReceiverStatusLabel") : nullptr;
    return label ? WindowText(label) : L"(no status label)";
  }
  bool WaitForStatus(const std::function<bool(const std::wstring&)>& matches, unsigned timeoutMs) {
    return WaitUntil([&] { return matches(StatusShown()); }, timeoutMs);
  }
  static bool Waiting(const std::wstring& line) { return line.rfind(kWaitingPrefix, 0) == 0; }
  // The seconds to the next try that the waiting line names; -1 otherwise.
  static int SecondsToNextTry(const std::wstring& line) {
    if (!Waiting(line)) return -1;
    return _wtoi(line.c_str() + wcslen(kWaitingPrefix));
  }

  void Start() {
    kestrum = std::make_unique<KestrumProcess>(folder);
    ASSERT_NE(WaitForBuiltMenu(*kestrum), nullptr) << Describe(*kestrum);
  }

  LircdRequests presser;
  ScopedRegistryKey lirc{HKEY_LOCAL_MACHINE, "Software\\Lirc"};
  KestrumFolder folder;
  std::unique_ptr<KestrumProcess> kestrum;
};

// Balloons from the notification area: Explorer shows them as tooltip
// windows in the balloon style.
int VisibleBalloons() {
  int count = 0;
  EnumWindows(
      [](HWND window, LPARAM param) {
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0 && IsWindowVisible(window) &&
            (GetWindowLongW(window, GWL_STYLE) & TTS_BALLOON) != 0)
          ++*reinterpret_cast<int*>(param);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

}  // namespace

// One run, as a user lives it: the server goes away, the notification comes
// after ten seconds of loss, the PC sleeps meanwhile, and on waking
// LircLink connects at once although its back-off has grown long.
TEST_F(ReceiverStatusTest, ALossIsNotifiedOnceAndAResumeConnectsAtOnce) {
  Start();
  ASSERT_TRUE(WaitForStatus([](const std::wstring& line) { return line == kReady; }, kWait)) << StatusShown();
  EXPECT_EQ(VisibleBalloons(), 0);

  ASSERT_TRUE(presser.Server("stop"));
  const DWORD lost = GetTickCount();
  ASSERT_TRUE(WaitForStatus(Waiting, kWait)) << StatusShown();
  // Nothing while the loss is younger than ten seconds...
  while (GetTickCount() - lost < 8000) {
    ASSERT_EQ(VisibleBalloons(), 0) << "a notification before ten seconds of loss";
    PumpMessagesFor(250);
  }
  // ...then the one notification.
  EXPECT_TRUE(WaitUntil([] { return VisibleBalloons() == 1; }, 12000)) << "no notification after ten seconds";

  // By now the back-off waits longer than a try takes.
  ASSERT_TRUE(WaitForStatus([](const std::wstring& line) { return SecondsToNextTry(line) >= 6; }, 30000))
      << StatusShown();
  ASSERT_TRUE(presser.Server("start"));
  const int secondsLeft = SecondsToNextTry(StatusShown());
  ASSERT_GE(secondsLeft, 3) << "the scheduled try came too close to tell a resume from it";
  const HWND socketWindow = kestrum->FindWindowOfClass("KestrumLircLinkSocketWindow");
  ASSERT_NE(socketWindow, nullptr);
  // What Windows sends every top-level window on waking.
  SendMessageTimeoutW(socketWindow, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0, SMTO_ABORTIFHUNG, 5000, nullptr);
  const DWORD resumed = GetTickCount();
  ASSERT_TRUE(WaitForStatus([](const std::wstring& line) { return line == kReady; }, kWait)) << StatusShown();
  EXPECT_LT(GetTickCount() - resumed, static_cast<DWORD>(secondsLeft - 1) * 1000)
      << "connected only when the back-off ran out, not at the resume";
}

TEST_F(ReceiverStatusTest, TheStatusSpeaksTheLanguageInForce) {
  std::filesystem::create_directories(folder.Path("localization"));
  std::filesystem::copy_file(StageDir() + "\\localization\\Russian.ini", folder.Path("localization\\Russian.ini"));
  folder.Write("Preferences.ini", "[Localization]\r\nLanguage=Russian\r\n");
  Start();
  EXPECT_TRUE(WaitForStatus(
      [](const std::wstring& line) {
        return line == L"WinLirc: \u0433\u043e\u0442\u043e\u0432 (connected to 127.0.0.1:8765)";
      },
      kWait))
      << StatusShown().size();
  ASSERT_TRUE(presser.Server("stop"));
  EXPECT_TRUE(WaitForStatus(
      [](const std::wstring& line) {
        return line.rfind(L"WinLirc: \u043e\u0436\u0438\u0434\u0430\u043d\u0438\u0435 (127.0.0.1:8765, next try in ",
                          0) == 0;
      },
      kWait));
}

// Without the registry value: the status says what is missing; the file
// typed into "Remote description file:" is stored in the user's settings,
// and LircLink reads it and connects at once, without the receiver being
// chosen again.
TEST_F(ReceiverStatusTest, ADescriptionFileChosenInTheSettingsIsReadAtOnce) {
  ASSERT_EQ(RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, "Software\\Lirc", "conf"), ERROR_SUCCESS);
  Start();
  ASSERT_TRUE(WaitForStatus(
      [](const std::wstring& line) { return line.rfind(L"WinLirc: failed (no remote description (", 0) == 0; }, kWait))
      << StatusShown();

  const HWND menu = kestrum->FindWindowOfClass("TForm1");
  PostMessageW(menu, UM_TRAYNOTIFY, 0, WM_LBUTTONDOWN);
  const HWND settings = kestrum->WaitForWindowOfClass("TFormx", kWait);
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(WaitForVisible(settings, true, kWait));
  SelectTab(ControlById(settings, settings_ids::kPageControl), 2);
  const HWND field = ControlById(settings, settings_ids::kDescriptionFileField);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(field) != FALSE; }, kWait)) << "shown for this receiver";
  EXPECT_EQ(WindowText(field), L"");
  EXPECT_TRUE(ListBoxLines(ControlById(settings, settings_ids::kHotKeyGrid)).empty());

  FocusControl(field);
  Retype(field, std::wstring(kDemoConf.begin(), kDemoConf.end()));
  ASSERT_TRUE(kestrum->Settle());  // every character typed
  PressKey(field, VK_TAB);         // leaving the field stores it
  ASSERT_TRUE(WaitForStatus([](const std::wstring& line) { return line == kReady; }, kWait)) << StatusShown();
  const std::string preferences = folder.Read("Drivers\\WinLirc\\Preferences.ini");
  EXPECT_NE(preferences.find("[LircLink]\r\nDescriptionFile=" + kDemoConf + "\r\n"), std::string::npos) << preferences;
  EXPECT_EQ(ListBoxLines(ControlById(settings, settings_ids::kHotKeyGrid)).size(), 36u) << "the buttons of the file";

  // The remote steers the menu: the file's buttons are the plug-in's.
  PostMessageW(settings, WM_CLOSE, 0, 0);  // while it is in front, presses are its own
  ASSERT_TRUE(WaitForVisible(settings, false, kWait));
  DuMessageCollector posted;
  ASSERT_TRUE(presser.Press({DemoRemoteLine("KEY_MENU", "00")}));
  EXPECT_EQ(CodesPostedUntil(posted, 28), std::vector<int32_t>{28});
  EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(menu) != FALSE; }, kWait))
      << "the stored menu buttons steer the menu";
}
