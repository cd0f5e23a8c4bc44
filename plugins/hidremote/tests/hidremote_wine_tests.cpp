// The plug-in under Wine, for real: the exports, its hidden window, raw
// input registration, WM_INPUT and GetRawInputData, the low-level hook and
// the broadcast. Keys are sent with SendInput from a second thread while
// this one (the plug-in's thread, as the host's would be) dispatches
// messages. Wine injects every such key from its one keyboard device, so
// the keys that are to count carry the test build's marks (test_seam.h);
// the shipped plug-in gets the same keys and must post nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/test_seam.h"
#include "testsupport/build_paths.h"
#include "testsupport/message_pump.h"
#include "win32/handles.h"

namespace {
using Codes = std::vector<int32_t>;

struct Plugin {
  ModuleHandle module;
  InitCatchDuFn initCatchDu = nullptr;
  GetButtonsCountFn getButtonsCount = nullptr;
  GetButtonNamesFn getButtonNames = nullptr;
  GetButtonOrdersFn getButtonOrders = nullptr;
  DriverNameFn driverName = nullptr;
  ShutdownDriverFn shutdownDriver = nullptr;

  template <typename Fn>
  Fn Export(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module.get(), name)));
  }
  explicit Plugin(const std::string& path) : module(LoadLibraryA(path.c_str())) {
    if (!module) return;
    initCatchDu = Export<InitCatchDuFn>(kInitCatchDuExport);
    getButtonsCount = Export<GetButtonsCountFn>(kGetButtonsCountExport);
    getButtonNames = Export<GetButtonNamesFn>(kGetButtonNamesExport);
    getButtonOrders = Export<GetButtonOrdersFn>(kGetButtonOrdersExport);
    driverName = Export<DriverNameFn>(kDriverNameExport);
    shutdownDriver = Export<ShutdownDriverFn>(kShutdownDriverExport);
  }
  bool Complete() const {
    return initCatchDu && getButtonsCount && getButtonNames && getButtonOrders && driverName && shutdownDriver;
  }
  ~Plugin() {
    if (shutdownDriver) shutdownDriver();
  }
};

std::string SeamPlugin() { return TestPluginDir() + "\\HidRemoteTestSeam.dll"; }
std::string ShippedPlugin() { return StageDir() + "\\Drivers\\HidRemote.dll"; }

// Collects the "DU_Message" broadcasts that reach a window of this thread.
// The window is shown in front: Wine passes a key on to hooks and raw input
// only while some window has the keyboard.
class PressListener {
 public:
  PressListener() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "HidRemoteTestListener";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, "HidRemoteTestListener", "listener", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
  }
  ~PressListener() { DestroyWindow(window_); }
  Codes Presses;
  std::vector<ULONGLONG> Times;  // when each press arrived

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    static const UINT duMessage = RegisterWindowMessageA(kDuMessageName);
    auto* self = reinterpret_cast<PressListener*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == duMessage && self) {
      self->Presses.push_back(static_cast<int32_t>(wParam));
      self->Times.push_back(GetTickCount64());
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  HWND window_ = nullptr;
};

struct Stroke {
  WORD Key;
  bool Up;
  ULONG_PTR Mark;
  DWORD PauseAfterMs = 0;
};

// Sends the strokes from another thread (the hook runs on this one, which
// must be dispatching meanwhile), then dispatches until periodMs passed.
void Send(const std::vector<Stroke>& strokes, unsigned settleMs = 800) {
  std::atomic<bool> done{false};
  std::thread sender([&] {
    for (const Stroke& stroke : strokes) {
      INPUT input = {};
      input.type = INPUT_KEYBOARD;
      input.ki.wVk = stroke.Key;
      input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(stroke.Key, MAPVK_VK_TO_VSC));
      input.ki.dwFlags = stroke.Up ? KEYEVENTF_KEYUP : 0;
      input.ki.dwExtraInfo = stroke.Mark;
      SendInput(1, &input, sizeof input);
      if (stroke.PauseAfterMs) Sleep(stroke.PauseAfterMs);
    }
    done = true;
  });
  PumpMessagesUntil([&] { return done.load(); }, 30000);
  sender.join();
  PumpMessagesFor(settleMs);
}

std::vector<Stroke> Tap(WORD key, ULONG_PTR mark) { return {{key, false, mark, 30}, {key, true, mark, 30}}; }

TEST(HidRemotePlugin, ExportsItsFixedTable) {
  Plugin plugin(ShippedPlugin());
  ASSERT_TRUE(plugin.Complete()) << ShippedPlugin();
  CountedName name = {};
  plugin.driverName(&name);
  EXPECT_EQ(CountedNameText(name), "HID remote");
  int32_t count = -1;
  plugin.getButtonsCount(&count);
  ASSERT_EQ(count, kHidButtonCount);
  for (int32_t index = 0; index < count; ++index) {
    plugin.getButtonNames(&name, index);
    EXPECT_EQ(CountedNameText(name), kHidButtonNames[index]);
    EXPECT_EQ(plugin.getButtonOrders(index), index);
  }
  for (int32_t outside : {-1, count, 100000}) {
    plugin.getButtonNames(&name, outside);
    EXPECT_EQ(name.Length, 0);
    EXPECT_EQ(plugin.getButtonOrders(outside), -1);
  }
  // Raw input registered: the poll answers ready, and keeps answering it.
  EXPECT_EQ(plugin.initCatchDu(), 1);
  EXPECT_EQ(plugin.initCatchDu(), 1);
}

TEST(HidRemotePlugin, KeysFromARemoteArePressesAndNothingElseIs) {
  PressListener listener;
  Plugin plugin(SeamPlugin());
  ASSERT_TRUE(plugin.Complete()) << SeamPlugin();
  int32_t count = 0;
  plugin.getButtonsCount(&count);  // starts the receiver on this thread
  ASSERT_EQ(plugin.initCatchDu(), 1);

  Send(Tap(VK_DOWN, test_seam::kTypedOnRemote));
  EXPECT_EQ(listener.Presses, Codes{kDown});
  // A keyboard that is no remote, and plain injected input (as Kestrum's
  // replay sends it): no press.
  Send(Tap(VK_DOWN, test_seam::kTypedOnKeyboard));
  Send(Tap(VK_DOWN, 0));
  Send(Tap('7', 0));
  EXPECT_EQ(listener.Presses, Codes{kDown});
  // Shift+8 on the remote is its * button; F13 is taught to a Flirc.
  std::vector<Stroke> star = {{VK_SHIFT, false, test_seam::kTypedOnRemote, 20},
                              {'8', false, test_seam::kTypedOnRemote, 20},
                              {'8', true, test_seam::kTypedOnRemote, 20},
                              {VK_SHIFT, true, test_seam::kTypedOnRemote, 20}};
  Send(star);
  Send(Tap(VK_F13, test_seam::kTypedOnRemote));
  EXPECT_EQ(listener.Presses, (Codes{kDown, kStar, kF13}));
}

TEST(HidRemotePlugin, AHeldKeyRepeatsAfterHalfASecond) {
  PressListener listener;
  Plugin plugin(SeamPlugin());
  ASSERT_TRUE(plugin.Complete());
  int32_t count = 0;
  plugin.getButtonsCount(&count);
  // The remote's auto-repeat: key-downs 100 ms apart for 1.2 s, then up.
  std::vector<Stroke> held;
  for (int i = 0; i < 13; ++i) held.push_back({VK_UP, false, test_seam::kTypedOnRemote, 100});
  held.push_back({VK_UP, true, test_seam::kTypedOnRemote, 0});
  Send(held);
  // One press, none for half a second, then one per repeat. A loaded
  // machine stretches the downs, so only the shape is sure: the first
  // repeat comes well after the first press (without the delay it would
  // follow within about 100 ms), at least four downs are swallowed, and
  // the hold does repeat.
  ASSERT_GE(listener.Presses.size(), 2u);
  for (int32_t code : listener.Presses) EXPECT_EQ(code, kUp);
  EXPECT_GE(listener.Times[1] - listener.Times[0], 300u);
  EXPECT_LE(listener.Presses.size(), 9u);
}

TEST(HidRemotePlugin, TheShippedPluginNeverCountsInjectedInput) {
  PressListener listener;
  Plugin plugin(ShippedPlugin());
  ASSERT_TRUE(plugin.Complete());
  int32_t count = 0;
  plugin.getButtonsCount(&count);
  ASSERT_EQ(plugin.initCatchDu(), 1);
  Send(Tap(VK_DOWN, test_seam::kTypedOnRemote));
  Send(Tap(VK_MEDIA_PLAY_PAUSE, test_seam::kTypedOnRemote));
  EXPECT_EQ(listener.Presses, Codes{});
}

TEST(HidRemotePlugin, ShutdownEndsTheWindowAndTheInput) {
  PressListener listener;
  Plugin plugin(SeamPlugin());
  ASSERT_TRUE(plugin.Complete());
  int32_t count = 0;
  plugin.getButtonsCount(&count);
  ASSERT_NE(FindWindowW(L"KestrumHidRemoteWindow", nullptr), nullptr);
  plugin.shutdownDriver();
  EXPECT_EQ(FindWindowW(L"KestrumHidRemoteWindow", nullptr), nullptr);
  // Raw input is no longer registered for this process.
  UINT registered = 0;
  GetRegisteredRawInputDevices(nullptr, &registered, sizeof(RAWINPUTDEVICE));
  EXPECT_EQ(registered, 0u);
  Send(Tap(VK_DOWN, test_seam::kTypedOnRemote));
  EXPECT_EQ(listener.Presses, Codes{});
  // A stray call after the shutdown does not start it again.
  EXPECT_EQ(plugin.initCatchDu(), 0);
  EXPECT_EQ(FindWindowW(L"KestrumHidRemoteWindow", nullptr), nullptr);
}
}  // namespace
