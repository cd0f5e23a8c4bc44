// The plug-in under Wine, for real: the exports, its hidden window, raw
// input registration, WM_INPUT and GetRawInputData, the device decision,
// Devices.ini, the repeat timer and the broadcast. Keys are sent with
// SendInput from a second thread while this one (the plug-in's thread, as
// the host's would be) dispatches messages. Wine delivers every such key
// from its one keyboard, whose name says nothing: the test build names it
// (test_seam.h), and the plug-in decides from that name as it would from a
// real one. The shipped plug-in gets the same keys and must post nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/test_seam.h"
#include "testsupport/build_paths.h"
#include "testsupport/message_pump.h"
#include "testsupport/temp_dir.h"
#include "win32/handles.h"

namespace {
using Codes = std::vector<int32_t>;

// Device names as Windows gives them: a Flirc (on the built-in list), a
// desktop keyboard, and a Bluetooth LE remote that only Devices.ini names.
constexpr char kFlircName[] =
    "\\\\?\\HID#VID_20A0&PID_0006&MI_00#8&1a2b3c4d&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
constexpr char kKeyboardName[] =
    "\\\\?\\HID#VID_046D&PID_C31C&MI_00#7&2b3c4d5e&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";
constexpr char kBluetoothLeName[] =
    "\\\\?\\HID#{00001812-0000-1000-8000-00805f9b34fb}_Dev_VID&02046d_PID&b023_REV&0007_c0a1b2c3d4e5"
    "#a&1f2e3d4c&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}";

// How long a condition may take to come true on a loaded machine.
constexpr unsigned kPatienceMs = 10000;

// The environment the plug-in reads, set for one test and cleared after.
class SeamEnvironment {
 public:
  explicit SeamEnvironment(const char* keyboardName, const std::string& settingsFolder = {}) {
    SetKeyboardName(keyboardName);
    SetEnvironmentVariableA(kSettingsFolderVariable, settingsFolder.empty() ? nullptr : settingsFolder.c_str());
  }
  ~SeamEnvironment() {
    SetEnvironmentVariableA(test_seam::kKeyboardNameVariable, nullptr);
    SetEnvironmentVariableA(kSettingsFolderVariable, nullptr);
  }
  static void SetKeyboardName(const char* name) { SetEnvironmentVariableA(test_seam::kKeyboardNameVariable, name); }
};

struct Plugin {
  ModuleHandle module;
  InitCatchDuFn initCatchDu = nullptr;
  GetButtonsCountFn getButtonsCount = nullptr;
  GetButtonNamesFn getButtonNames = nullptr;
  GetButtonOrdersFn getButtonOrders = nullptr;
  DriverNameFn driverName = nullptr;
  DriverStatusFn driverStatus = nullptr;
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
    driverStatus = Export<DriverStatusFn>(kDriverStatusExport);
    shutdownDriver = Export<ShutdownDriverFn>(kShutdownDriverExport);
  }
  bool Complete() const {
    return initCatchDu && getButtonsCount && getButtonNames && getButtonOrders && driverName && driverStatus &&
           shutdownDriver;
  }
  // Starts the receiver on this thread, as the host's first call does.
  void Start() const {
    int32_t count = 0;
    getButtonsCount(&count);
  }
  std::pair<int32_t, std::string> Status() const {
    char text[256] = {};
    const int32_t state = driverStatus(text, sizeof text);
    return {state, text};
  }
  ~Plugin() {
    if (shutdownDriver) shutdownDriver();
  }
};

std::string SeamPlugin() { return TestPluginDir() + "\\HidRemoteTestSeam.dll"; }
std::string ShippedPlugin() { return StageDir() + "\\Drivers\\HidRemote.dll"; }

// Collects the "DU_Message" broadcasts that reach a window of this thread.
// The window is shown in front: Wine passes a key on to raw input only
// while some window has the keyboard.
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

  // Dispatches until count presses have arrived.
  bool WaitFor(size_t count, unsigned timeoutMs = kPatienceMs) {
    return PumpMessagesUntil([&] { return Presses.size() >= count; }, timeoutMs);
  }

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
  DWORD PauseAfterMs = 0;  // how the strokes are spread out in time
};

bool RawInputWaiting() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_INPUT, WM_INPUT, PM_NOREMOVE) != FALSE;
}

// Sends the strokes from another thread, dispatching meanwhile, and until
// the plug-in has taken every key's raw input. Returns how long the strokes
// took to send.
ULONGLONG Send(const std::vector<Stroke>& strokes) {
  std::atomic<bool> done{false};
  ULONGLONG took = 0;
  std::thread sender([&] {
    const ULONGLONG start = GetTickCount64();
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
    took = GetTickCount64() - start;
    done = true;
  });
  PumpMessagesUntil([&] { return done.load(); }, 30000);
  sender.join();
  EXPECT_TRUE(PumpMessagesUntil([] { return !RawInputWaiting(); }, kPatienceMs));
  return took;
}

std::vector<Stroke> Tap(WORD key, ULONG_PTR mark) { return {{key, false, mark, 30}, {key, true, mark, 30}}; }
std::vector<Stroke> Typed(WORD key) { return Tap(key, test_seam::kTyped); }

// True when no press comes for a few repeats' time.
bool NoPressComes(const PressListener& listener) {
  const size_t before = listener.Presses.size();
  return !PumpMessagesUntil([&] { return listener.Presses.size() > before; }, 4 * 150);
}

HANDLE WineKeyboard() {
  UINT count = 0;
  GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST));
  std::vector<RAWINPUTDEVICELIST> devices(count);
  if (count == 0 || GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST)) == static_cast<UINT>(-1))
    return nullptr;
  for (const RAWINPUTDEVICELIST& device : devices)
    if (device.dwType == RIM_TYPEKEYBOARD) return device.hDevice;
  return nullptr;
}

HWND PluginWindow() { return FindWindowW(L"KestrumHidRemoteWindow", nullptr); }

// What the system tells the plug-in's window when a device comes or goes.
void DeviceChange(WPARAM change, HANDLE device) {
  SendMessageW(PluginWindow(), WM_INPUT_DEVICE_CHANGE, change, reinterpret_cast<LPARAM>(device));
}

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
  // Wine's keyboard is no remote receiver.
  EXPECT_EQ(plugin.Status(), std::make_pair(int32_t{kDriverNoReceiver}, std::string("no remote receiver plugged in")));
}

TEST(HidRemotePlugin, KeysFromARemoteArePressesAndNothingElseIs) {
  SeamEnvironment environment(kFlircName);
  PressListener listener;
  Plugin plugin(SeamPlugin());
  ASSERT_TRUE(plugin.Complete()) << SeamPlugin();
  plugin.Start();
  ASSERT_EQ(plugin.initCatchDu(), 1);
  EXPECT_EQ(plugin.Status(), std::make_pair(int32_t{kDriverReady}, std::string("1 remote receiver")));

  Send(Typed(VK_DOWN));
  ASSERT_TRUE(listener.WaitFor(1));
  EXPECT_EQ(listener.Presses, Codes{kDown});
  // Input a program sent, as Kestrum's replay sends it: no press.
  Send(Tap(VK_DOWN, 0));
  Send(Tap('7', 0));
  // Shift+8 on the remote is its * button; F13 is taught to a Flirc.
  const ULONG_PTR typed = test_seam::kTyped;
  Send({{VK_SHIFT, false, typed, 20}, {'8', false, typed, 20}, {'8', true, typed, 20}, {VK_SHIFT, true, typed, 20}});
  Send(Typed(VK_F13));
  ASSERT_TRUE(listener.WaitFor(3));
  EXPECT_EQ(listener.Presses, (Codes{kDown, kStar, kF13}));
}

// The device decides: a keyboard's keys, those that remote buttons have
// too, are no presses; the same device named in Devices.ini (saved as
// "Unicode", in the settings folder) is a remote from its arrival on.
TEST(HidRemotePlugin, AKeyboardIsNoRemoteUntilDevicesIniNamesIt) {
  TempDir settings;
  const std::string line = "[Devices]\r\nTV remote=VID&02046d_PID&b023\r\n";
  std::string unicode = "\xFF\xFE";
  for (char c : line) unicode += std::string{c, '\0'};
  settings.WriteFile("Drivers/HidRemote/Devices.ini", unicode);
  SeamEnvironment environment(kKeyboardName, settings.WithSeparator());
  PressListener listener;
  Plugin plugin(SeamPlugin());
  ASSERT_TRUE(plugin.Complete());
  plugin.Start();
  EXPECT_EQ(plugin.Status(), std::make_pair(int32_t{kDriverNoReceiver},
                                            std::string("no remote receiver plugged in; Devices.ini names 1 device")));
  Send(Typed(VK_DOWN));
  Send(Typed('7'));
  Send(Typed(VK_RETURN));

  const HANDLE keyboard = WineKeyboard();
  ASSERT_NE(keyboard, nullptr);
  SeamEnvironment::SetKeyboardName(kBluetoothLeName);
  DeviceChange(GIDC_ARRIVAL, keyboard);
  EXPECT_EQ(plugin.Status(),
            std::make_pair(int32_t{kDriverReady}, std::string("1 remote receiver; Devices.ini names 1 device")));
  Send(Typed(VK_UP));
  // The keyboard's keys would have come first.
  ASSERT_TRUE(listener.WaitFor(1));
  EXPECT_EQ(listener.Presses, Codes{kUp});
}

TEST(HidRemotePlugin, AHeldKeyRepeatsAfterHalfASecondAtItsPace) {
  SeamEnvironment environment(kFlircName);
  PressListener listener;
  Plugin plugin(SeamPlugin());
  ASSERT_TRUE(plugin.Complete());
  plugin.Start();
  // The remote's auto-repeat: key-downs 50 ms apart for 1.2 s, then up.
  std::vector<Stroke> held;
  for (int i = 0; i < 25; ++i) held.push_back({VK_UP, false, test_seam::kTyped, 50});
  held.push_back({VK_UP, true, test_seam::kTyped, 0});
  const ULONGLONG heldMs = Send(held);
  // The next key's press comes after all of the hold's.
  Send(Typed(VK_F14));
  ASSERT_TRUE(
      PumpMessagesUntil([&] { return !listener.Presses.empty() && listener.Presses.back() == kF14; }, kPatienceMs));
  const size_t hold = listener.Presses.size() - 1;
  ASSERT_GE(hold, 2u);
  for (size_t i = 0; i < hold; ++i) EXPECT_EQ(listener.Presses[i], kUp);
  // One press, none for half a second, then one per 150 ms at most, not
  // one per key-down; a loaded machine stretches the downs, so the count
  // is bounded by the time the hold really took.
  EXPECT_GE(listener.Times[1] - listener.Times[0], 400u);
  for (size_t i = 2; i < hold; ++i) EXPECT_GE(listener.Times[i] - listener.Times[i - 1], 100u) << i;
  EXPECT_LE(hold, 2 + (heldMs > 500 ? (heldMs - 500) / 150 : 0));
}

// Media Center and consumer-control buttons are reported once when they go
// down and once when they come up: the plug-in repeats them on its timer.
// Wine has no such device, so the test hands the plug-in the bytes of its
// WM_INPUT through the seam.
class HeldReportTest : public testing::Test {
 protected:
  static constexpr uintptr_t kDevice = 0x7E57;
  SeamEnvironment environment{kKeyboardName};
  PressListener listener;
  Plugin plugin{SeamPlugin()};
  test_seam::TestInputFn input = nullptr;

  void SetUp() override {
    ASSERT_TRUE(plugin.Complete());
    plugin.Start();
    input = plugin.Export<test_seam::TestInputFn>(test_seam::kTestInputExport);
    ASSERT_NE(input, nullptr);
  }

  // One Media Center report, report id 2 and the code held, as
  // GetRawInputData copies it in this process.
  void Report(uint8_t code) {
    const uint8_t report[] = {0x02, code};
    std::vector<uint64_t> buffer((offsetof(RAWINPUT, data.hid.bRawData) + sizeof report + 7) / 8);
    auto* raw = reinterpret_cast<RAWINPUT*>(buffer.data());
    raw->header.dwType = RIM_TYPEHID;
    raw->header.dwSize = static_cast<DWORD>(offsetof(RAWINPUT, data.hid.bRawData) + sizeof report);
    raw->header.hDevice = reinterpret_cast<HANDLE>(kDevice);
    raw->data.hid.dwSizeHid = sizeof report;
    raw->data.hid.dwCount = 1;
    memcpy(raw->data.hid.bRawData, report, sizeof report);
    input(reinterpret_cast<const uint8_t*>(buffer.data()), raw->header.dwSize, kMediaCenterPage);
  }
};

TEST_F(HeldReportTest, AHeldButtonRepeatsAtTheTablesPaceAndStopsAtItsRelease) {
  Report(0x0D);  // Start
  const ULONGLONG down = GetTickCount64();
  ASSERT_TRUE(listener.WaitFor(6));
  Report(0x00);
  const ULONGLONG up = GetTickCount64();
  const size_t atRelease = listener.Presses.size();
  EXPECT_TRUE(NoPressComes(listener));
  EXPECT_EQ(listener.Presses, Codes(atRelease, kStart));
  // The first repeat half a second after the press, then one each 150 ms:
  // never sooner, and no more than the time held allows. Measured from the
  // report, not between arrivals: a press that reaches the listener late on
  // a busy machine would shorten the gap after it, not the pace.
  for (size_t i = 1; i < atRelease; ++i) EXPECT_GE(listener.Times[i] - down, 480u + (i - 1) * 150u) << i;
  EXPECT_LE(atRelease, 2 + (up - down - 500) / 150);
}

TEST_F(HeldReportTest, AHoldEndsWhenItsDeviceGoesAway) {
  Report(0x5B);  // Red
  ASSERT_TRUE(listener.WaitFor(2));
  DeviceChange(GIDC_REMOVAL, reinterpret_cast<HANDLE>(kDevice));
  const size_t atRemoval = listener.Presses.size();
  EXPECT_TRUE(NoPressComes(listener));
  EXPECT_EQ(listener.Presses, Codes(atRemoval, kRed));
}

TEST(HidRemotePlugin, TheShippedPluginNeverCountsInjectedInput) {
  PressListener listener;
  Plugin plugin(ShippedPlugin());
  ASSERT_TRUE(plugin.Complete());
  plugin.Start();
  ASSERT_EQ(plugin.initCatchDu(), 1);
  Send(Typed(VK_DOWN));
  Send(Typed(VK_MEDIA_PLAY_PAUSE));
  EXPECT_TRUE(NoPressComes(listener));
  EXPECT_EQ(listener.Presses, Codes{});
}

// Windows calls a low-level keyboard hook by a message to the thread that
// installed it, so a hook on the host's thread makes every key typed
// anywhere wait while that thread is busy. The plug-in has none: a key to
// another thread's window arrives while this thread sleeps.
TEST(HidRemotePlugin, KeysToOtherProgramsDoNotWaitForTheHostsThread) {
  Plugin plugin(ShippedPlugin());
  ASSERT_TRUE(plugin.Complete());
  plugin.Start();
  ASSERT_EQ(plugin.initCatchDu(), 1);

  std::atomic<HWND> target{nullptr};
  std::atomic<ULONGLONG> arrived{0};
  std::atomic<bool> stop{false};
  std::thread other([&] {
    static std::atomic<ULONGLONG>* arrivedAt = &arrived;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
      if (message == WM_KEYDOWN && wParam == VK_F15) *arrivedAt = GetTickCount64();
      return DefWindowProcA(window, message, wParam, lParam);
    };
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "HidRemoteTestOtherProgram";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "HidRemoteTestOtherProgram", "other", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    target = window;
    PumpMessagesUntil([&] { return stop.load(); }, 30000);
    DestroyWindow(window);
  });
  ASSERT_TRUE(PumpMessagesUntil([&] { return target.load() != nullptr && GetForegroundWindow() == target.load(); },
                                kPatienceMs));

  std::atomic<ULONGLONG> sent{0};
  std::atomic<ULONGLONG> sendTook{0};
  std::thread sender([&] {
    Sleep(200);  // well inside the busy spell below
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_F15;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    sent = GetTickCount64();
    SendInput(2, keys, sizeof keys[0]);
    sendTook = GetTickCount64() - sent;
  });
  Sleep(2000);  // the host's thread busy, dispatching nothing
  sender.join();
  EXPECT_TRUE(PumpMessagesUntil([&] { return arrived.load() != 0; }, kPatienceMs));
  stop = true;
  other.join();
  ASSERT_NE(arrived.load(), 0u);
  std::printf(
      "a key to another thread's window while this one was busy: SendInput took %llu ms, the key arrived %llu ms "
      "after\n",
      static_cast<unsigned long long>(sendTook.load()), static_cast<unsigned long long>(arrived.load() - sent.load()));
  // With a hook on this thread both would take about the busy spell.
  EXPECT_LT(sendTook.load(), 1000u);
  EXPECT_LT(arrived.load() - sent.load(), 1000u);
}

TEST(HidRemotePlugin, ShutdownEndsTheWindowAndTheInput) {
  SeamEnvironment environment(kFlircName);
  PressListener listener;
  Plugin plugin(SeamPlugin());
  ASSERT_TRUE(plugin.Complete());
  plugin.Start();
  ASSERT_NE(PluginWindow(), nullptr);
  plugin.shutdownDriver();
  EXPECT_EQ(PluginWindow(), nullptr);
  // Raw input is no longer registered for this process.
  UINT registered = 0;
  GetRegisteredRawInputDevices(nullptr, &registered, sizeof(RAWINPUTDEVICE));
  EXPECT_EQ(registered, 0u);
  Send(Typed(VK_DOWN));
  EXPECT_EQ(listener.Presses, Codes{});
  // A stray call after the shutdown does not start it again.
  EXPECT_EQ(plugin.initCatchDu(), 0);
  EXPECT_EQ(PluginWindow(), nullptr);
}
}  // namespace
