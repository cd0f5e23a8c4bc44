// Kestrum.exe under Wine with the HID remote plug-in as its receiver. Under
// Wine every key a test can send is injected and comes from Wine's one
// keyboard, whose name says nothing, so Kestrum runs the test build of the
// plug-in (plugins/hidremote/test_seam.h): keys marked as typed count as
// typed, Wine's keyboard has a Flirc's name and a second keyboard a desktop
// keyboard's, and the plug-in decides from those names which one is a
// remote. Keys without a mark, Kestrum's own replay among them, stay
// injected and must never be presses.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/settings_ui/settings_ids.h"
#include "host/tests/support/start_menu_folder.h"
#include "host/tests/support/window_driver.h"
#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/test_seam.h"
#include "tests/integration/menu_under_remote.h"
#include "win32/com_apartment.h"

using namespace menu_under_remote;

namespace {
constexpr char kDriverName[] = "HID remote";

// Set before Kestrum starts, which inherits them.
class DeviceNames {
 public:
  DeviceNames() {
    SetEnvironmentVariableA(
        test_seam::kKeyboardNameVariable,
        "\\\\?\\HID#VID_20A0&PID_0006&MI_00#8&1a2b3c4d&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}");
    SetEnvironmentVariableA(
        test_seam::kSecondKeyboardNameVariable,
        "\\\\?\\HID#VID_046D&PID_C31C&MI_00#7&2b3c4d5e&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}");
  }
  ~DeviceNames() {
    SetEnvironmentVariableA(test_seam::kKeyboardNameVariable, nullptr);
    SetEnvironmentVariableA(test_seam::kSecondKeyboardNameVariable, nullptr);
  }
  DeviceNames(const DeviceNames&) = delete;
  DeviceNames& operator=(const DeviceNames&) = delete;
};

// One tap of key, from another process as a remote or a keyboard would
// type it.
void Tap(WORD key, uint32_t mark) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwExtraInfo = mark;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(1, &inputs[0], sizeof(INPUT));
  Sleep(30);
  SendInput(1, &inputs[1], sizeof(INPUT));
}

// A window of the test's in front, as the desktop or a program is in front
// on a real PC: Wine passes a key on to hooks and raw input only when some
// window has the keyboard.
class FrontWindow {
 public:
  FrontWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "HidRemoteTestFront";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "HidRemoteTestFront", "front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(window_);
  }
  ~FrontWindow() { DestroyWindow(window_); }
  FrontWindow(const FrontWindow&) = delete;
  FrontWindow& operator=(const FrontWindow&) = delete;
  bool InFront() const { return GetForegroundWindow() == window_; }

 private:
  HWND window_ = nullptr;
};

class KestrumWithHidRemote : public testing::Test {
 protected:
  void TearDown() override {
    while (HWND left = FindWindowA("KestrumTestKeyLogger", nullptr)) {
      PostMessageA(left, WM_CLOSE, 0, 0);
      if (!WaitUntil([&] { return !IsWindow(left); }, kWait)) break;
    }
  }
  bool LoggerLogged(const std::string& line, int count = 1) {
    return WaitUntil([&] { return CountOf(Lines(folder.Read("apps\\logger.exe.log")), line) >= count; }, kWait);
  }
  DeviceNames names;
  KestrumFolder folder;
};

// Play/Pause shows the menu, OK starts the highlighted entry, and in the
// started program the remote's Down is replayed as the entry's keys: Up,
// which the plug-in must not take back as a press of its own (the entry
// replays Up as A, which would show). A key typed on a keyboard that is no
// remote, one that a remote button has too, reaches the program and is no
// press.
TEST_F(KestrumWithHidRemote, TheRemoteShowsTheMenuStartsAnEntryAndIsReplayed) {
  folder.AddPlugin("HidRemoteTestSeam");
  folder.StoreMenuButtons(kDriverName, kUp, kDown, kOk, kPlayPause);
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  folder.Write(std::string("Drivers\\") + kDriverName + "\\DuMenu.ini",
               "[Player]\r\nExeFileName=" + logger + "\r\nVisible=1\r\n" + std::to_string(kDown) + "=38\r\n" +
                   std::to_string(kUp) + "=65\r\n");
  DuMessageCollector posted;

  KestrumProcess kestrum(folder);
  const HWND menu = kestrum.WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitUntil([&] { return kestrum.MenuRowTexts() == Rows{"Player"}; }, kWait));
  ASSERT_TRUE(kestrum.Settle());
  const FrontWindow front;
  ASSERT_TRUE(WaitUntil([&] { return front.InFront(); }, kWait));

  Tap(VK_MEDIA_PLAY_PAUSE, test_seam::kTyped);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait)) << "Play/Pause did not show the menu";
  EXPECT_EQ(CodesPostedUntil(posted, kPlayPause), std::vector<int32_t>{kPlayPause});
  ASSERT_TRUE(kestrum.Settle());
  ASSERT_TRUE(WaitUntil([] { return GetForegroundWindow() != nullptr; }, kWait));

  Tap(VK_RETURN, test_seam::kTyped);
  ASSERT_TRUE(LoggerLogged("ready")) << "OK did not start the entry";
  HWND loggerWindow = nullptr;
  ASSERT_TRUE(
      WaitUntil([&] { return (loggerWindow = FindWindowA("KestrumTestKeyLogger", "Key logger")) != nullptr; }, kWait));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == loggerWindow; }, kWait));
  posted.Take();

  Tap(VK_DOWN, test_seam::kTyped);
  EXPECT_TRUE(LoggerLogged("down 38")) << "the remote's Down was not replayed as Up";
  // Down from a keyboard that is no remote: it reaches the program as it
  // is, and nothing is replayed for it.
  Tap(VK_DOWN, test_seam::kTypedOnSecondKeyboard);
  EXPECT_TRUE(LoggerLogged("down 40"));
  ASSERT_TRUE(kestrum.Settle());
  Tap(VK_DOWN, test_seam::kTyped);
  EXPECT_TRUE(LoggerLogged("down 38", 2));
  ASSERT_TRUE(kestrum.Settle());

  // Two presses, both Down: nothing for the keyboard's Down, nothing for
  // the replayed Up.
  EXPECT_EQ(posted.Take(), (std::vector<int32_t>{kDown, kDown}))
      << "a replayed key or the keyboard's key came back as a press";
  const std::vector<std::string> lines = Lines(folder.Read("apps\\logger.exe.log"));
  EXPECT_EQ(CountOf(lines, "down 65"), 0) << "the replayed Up was taken as a press and replayed";
  EXPECT_EQ(CountOf(lines, "down 38"), 2) << "the keyboard's Down was taken as a press and replayed";
  EXPECT_TRUE(kestrum.Running());
}

// A new user's first start, from an empty settings folder: the guide comes
// up, the HID remote first; its menu buttons are preset by name; a program
// ticked from the Start menu gets the keys its buttons' names say; the last
// step shows the menu, and the remote starts the program from it.
TEST_F(KestrumWithHidRemote, TheFirstStartGuidesToAMenuThatWorksFromTheRemote) {
  using namespace settings_ids;
  UserSettings user;
  std::filesystem::remove(folder.Path("Preferences.ini"));
  folder.AddPlugin("HidRemoteTestSeam");
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  const ComApartment com(COINIT_APARTMENTTHREADED);
  const TestStartMenuFolder shortcuts(L"Kestrum guide test");
  ASSERT_TRUE(MakeShortcut(shortcuts.UserPrograms() / "Test Logger.lnk", logger));

  KestrumProcess kestrum(folder);
  const HWND menu = kestrum.WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  const HWND guide = kestrum.WaitForWindowOfClass("KestrumGuide", kWait);
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(WaitForVisible(guide, true, kWait));
  const auto title = [&] { return WindowText(ControlById(guide, kGuideTitle)); };
  EXPECT_EQ(title(), L"Step 1 of 4: choose your remote");
  const HWND receivers = ControlById(guide, kGuideReceiverList);
  EXPECT_TRUE(WaitUntil(
      [&] {
        const std::vector<std::wstring> lines = ListBoxLines(receivers);
        return !lines.empty() && lines[0].rfind(L"HID remote: ", 0) == 0;
      },
      kWait))
      << "the receiver with its status";
  EXPECT_EQ(SendMessageW(receivers, LB_GETCURSEL, 0, 0), 0);

  Click(ControlById(guide, kGuideNext));
  ASSERT_TRUE(kestrum.Settle());
  EXPECT_EQ(title(), L"Step 2 of 4: the buttons that steer the menu");
  EXPECT_EQ(ListBoxLines(ControlById(guide, kGuideLines)),
            (std::vector<std::wstring>{L"   Up: Up", L"   Down: Down", L"   OK (starts the program): OK",
                                       L"   Show and hide the menu: Start", L"   Show keys: More info"}));

  Click(ControlById(guide, kGuideNext));
  ASSERT_TRUE(kestrum.Settle());
  EXPECT_EQ(title(), L"Step 3 of 4: programs");
  const HWND programs = ControlById(guide, kGuidePrograms);
  const std::vector<std::wstring> offered = ListBoxLines(programs);
  const auto at = std::find(offered.begin(), offered.end(), L"Test Logger");
  ASSERT_NE(at, offered.end()) << "the Start menu's program is offered";
  ClickCheckBoxOf(programs, static_cast<int>(at - offered.begin()));
  ASSERT_TRUE(kestrum.Settle());

  Click(ControlById(guide, kGuideNext));
  ASSERT_TRUE(kestrum.Settle());
  EXPECT_EQ(title(), L"Step 4 of 4: try it");
  EXPECT_TRUE(WaitForVisible(menu, true, kWait)) << "the last step shows the menu";
  EXPECT_EQ(kestrum.MenuRowTexts(), Rows{"Test Logger"});
  EXPECT_EQ(ListBoxLines(ControlById(guide, kGuideLines)),
            (std::vector<std::wstring>{L"Up \u2014 Up", L"Down \u2014 Down", L"OK \u2014 OK (starts the program)",
                                       L"Start \u2014 Show and hide the menu", L"More info \u2014 Show keys"}));

  const std::string preferences = user.Read(std::string("Drivers\\") + kDriverName + "\\Preferences.ini");
  for (const std::string& line : {"Up=" + std::to_string(kUp), "Down=" + std::to_string(kDown),
                                  "Selected=" + std::to_string(kOk), "HideShow=" + std::to_string(kStart)}) {
    EXPECT_NE(preferences.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << preferences;
  }
  const std::string entries = user.Read(std::string("Drivers\\") + kDriverName + "\\DuMenu.ini");
  for (const std::string& line :
       {std::to_string(kUp) + "=38", std::to_string(kDown) + "=40", std::to_string(kLeft) + "=37",
        std::to_string(kRight) + "=39", std::to_string(kOk) + "=13", std::to_string(kBack) + "=8",
        std::to_string(kDigit5) + "=53"}) {
    EXPECT_NE(entries.find("\r\n" + line + "\r\n"), std::string::npos) << line << "\n" << entries;
  }
  EXPECT_NE(entries.find("[Test Logger]\r\nExeFileName=" + logger + "\r\nVisible=1\r\n"), std::string::npos) << entries;

  Click(ControlById(guide, kGuideNext));  // Finish
  EXPECT_TRUE(WaitForVisible(guide, false, kWait));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == menu; }, kWait));
  ASSERT_TRUE(kestrum.Settle());
  DuMessageCollector posted;
  Tap(VK_RETURN, test_seam::kTyped);
  EXPECT_EQ(CodesPostedUntil(posted, kOk), std::vector<int32_t>{kOk});
  EXPECT_TRUE(LoggerLogged("ready")) << "the remote's OK did not start the program";
}

}  // namespace
