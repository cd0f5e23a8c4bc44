#include "plugins/hidremote/raw_input_remote.h"

#include <windows.h>

#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/hidremote/devices_file.h"
#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/hid_reports.h"
#include "plugins/hidremote/media_center_report.h"
#include "plugins/hidremote/raw_input_bytes.h"
#include "plugins/hidremote/remote_devices.h"
#include "plugins/hidremote/remote_input.h"
#include "plugins/hidremote/test_seam.h"
#include "plugins/plugin_common/broadcast_thread.h"
#include "plugins/plugin_common/hidden_window.h"
#include "plugins/plugin_common/press_phases.h"
#include "win32/code_page.h"
#include "win32/handles.h"

// The byte reader knows this process's layout only by its pointer size.
static_assert(sizeof(RAWINPUTHEADER) == RawInputHeaderSize(sizeof(void*)));
static_assert(offsetof(RAWINPUT, data) == RawInputHeaderSize(sizeof(void*)));
static_assert(sizeof(RAWKEYBOARD) == kRawKeyboardSize);
static_assert(offsetof(RAWHID, bRawData) == kRawHidDataOffset);
static_assert(RIM_TYPEKEYBOARD == kRawInputKeyboard && RIM_TYPEHID == kRawInputHid);

namespace {
constexpr wchar_t kWindowClass[] = L"KestrumHidRemoteWindow";
constexpr UINT_PTR kRepeatTimer = 1;
// A raw key with this code is no key: the keyboard's overrun or a key
// Windows made up for another.
constexpr USHORT kNoVirtualKey = 0xFF;

HINSTANCE ModuleInstance = nullptr;

struct DeviceInfo {
  bool Remote = false;
  uint16_t Page = 0;  // the top-level collection's usage page (HID devices)
  PreparsedData Preparsed;
};

std::string SystemDeviceName(HANDLE device) {
  UINT length = 0;
  if (GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, nullptr, &length) != 0 || length == 0) return {};
  std::wstring name(length, L'\0');
  const UINT copied = GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, name.data(), &length);
  if (copied == static_cast<UINT>(-1)) return {};
  name.resize(wcsnlen(name.c_str(), name.size()));
  return Narrow(name);
}

// RIM_TYPEKEYBOARD, RIM_TYPEHID, ...; none for a handle the system does not
// know, and the usage page of a HID collection.
struct DeviceKind {
  DWORD Type = static_cast<DWORD>(-1);
  uint16_t Page = 0;
};

DeviceKind KindOf(HANDLE device) {
  RID_DEVICE_INFO details = {};
  details.cbSize = sizeof details;
  UINT size = sizeof details;
  if (GetRawInputDeviceInfoW(device, RIDI_DEVICEINFO, &details, &size) == static_cast<UINT>(-1)) return {};
  DeviceKind kind;
  kind.Type = details.dwType;
  if (details.dwType == RIM_TYPEHID) kind.Page = details.hid.usUsagePage;
  return kind;
}

std::string DeviceName(HANDLE device, DWORD type) {
  if constexpr (test_seam::kActive) {
    const bool second = reinterpret_cast<uintptr_t>(device) == test_seam::kSecondKeyboard;
    char name[1024] = {};
    const DWORD length = GetEnvironmentVariableA(
        second ? test_seam::kSecondKeyboardNameVariable : test_seam::kKeyboardNameVariable, name, sizeof name);
    if ((second || type == RIM_TYPEKEYBOARD) && length > 0 && length < sizeof name) return std::string(name, length);
  }
  return SystemDeviceName(device);
}

LRESULT CALLBACK RemoteWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The collections a remote's buttons come in.
struct Collection {
  USHORT Page;
  USHORT Usage;
};
constexpr Collection kCollections[] = {{kGenericDesktopPage, kKeyboardUsage},
                                       {kConsumerPage, kConsumerControlUsage},
                                       {kMediaCenterPage, kMediaCenterUsage},
                                       {kGenericDesktopPage, kSystemControlUsage}};
}  // namespace

// Members are declared so that destruction ends the raw input first, then
// the window (its timer with it) and its class, then lets the queued
// broadcasts go out.
struct HidRemoteSession {
  UINT DuMessageId = 0;
  std::unique_ptr<BroadcastThread> Broadcaster;
  RemoteDeviceList Devices;
  UserDeviceFiles UserFiles;
  // Each first press, repeat and release goes out with its phase to a host
  // that asked for phases; any other host gets the presses and repeats.
  RemoteInput Input{[this](int32_t code, HoldPhase phase) {
    const auto announce = [this](int32_t button, int32_t lParam) {
      if (Broadcaster) Broadcaster->Announce(button, lParam);
    };
    PostPressEvent(announce, code, PluginPhase(phase), /*olderHostsSeeIt=*/phase != HoldPhase::kUp);
  }};
  std::map<HANDLE, DeviceInfo> Known;
  std::unique_ptr<HiddenWindow> Window;
  RawInputRegistration Registered[std::size(kCollections)];
  bool Ready = false;

  void StartUp() {
    UserFiles = AddUserDevices(Devices, ModuleInstance);
    DuMessageId = RegisterWindowMessageA(kDuMessageName);
    Broadcaster = std::make_unique<BroadcastThread>(DuMessageId);
    Window = std::make_unique<HiddenWindow>(kWindowClass, RemoteWindowProc, ModuleInstance, this);
    if (!*Window) return;
    // Each collection alone: a system without one of them still delivers
    // the others.
    for (size_t i = 0; i < std::size(kCollections); ++i) {
      Registered[i] = RegisterRawInput(kCollections[i].Page, kCollections[i].Usage, RIDEV_INPUTSINK | RIDEV_DEVNOTIFY,
                                       Window->get());
      Ready = Ready || Registered[i];
    }
  }

  // The timer runs while a held button has a repeat or its cap to come.
  void ScheduleRepeat() {
    if (!Window || !*Window) return;
    const std::optional<uint64_t> due = Input.NextTickMs();
    if (!due) {
      KillTimer(Window->get(), kRepeatTimer);
      return;
    }
    const uint64_t now = GetTickCount64();
    const uint64_t wait = *due > now ? *due - now : 0;
    const UINT delay = static_cast<UINT>(wait < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : wait);
    SetTimer(Window->get(), kRepeatTimer, delay, nullptr);
  }

  void RepeatTimerFired() {
    Input.Tick(GetTickCount64());
    ScheduleRepeat();
  }

  // Asked once a second by the host's status timer: a handful of devices,
  // each named and described by the system without touching the device.
  int ReceiversPresent() const {
    UINT count = 0;
    if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0 || count == 0) return 0;
    std::vector<RAWINPUTDEVICELIST> list(count);
    const UINT listed = GetRawInputDeviceList(list.data(), &count, sizeof(RAWINPUTDEVICELIST));
    if (listed == static_cast<UINT>(-1)) return 0;
    std::vector<PresentDevice> present;
    for (UINT i = 0; i < listed; ++i) {
      PresentDevice device;
      device.Name = DeviceName(list[i].hDevice, list[i].dwType);
      device.Keyboard = list[i].dwType == RIM_TYPEKEYBOARD;
      if (list[i].dwType == RIM_TYPEHID) device.UsagePage = KindOf(list[i].hDevice).Page;
      present.push_back(std::move(device));
    }
    return CountRemoteReceivers(Devices, present);
  }

  const DeviceInfo& Device(HANDLE handle) {
    auto found = Known.find(handle);
    if (found != Known.end()) return found->second;
    const DeviceKind kind = KindOf(handle);
    DeviceInfo info;
    info.Remote = Devices.IsRemote(DeviceName(handle, kind.Type));
    info.Page = kind.Page;
    if (info.Page != 0) info.Preparsed = ReadPreparsedData(handle);
    return Known.emplace(handle, std::move(info)).first->second;
  }

  void KeyArrived(HANDLE systemDevice, const RawKeyFields& key) {
    if (key.VirtualKey == kNoVirtualKey) return;
    const auto device =
        reinterpret_cast<HANDLE>(test_seam::KeyDevice(reinterpret_cast<uintptr_t>(systemDevice), key.ExtraInformation));
    RemoteKeyEvent event;
    event.Device = reinterpret_cast<uintptr_t>(device);
    event.VirtualKey = key.VirtualKey;
    event.KeyUp = (key.Flags & RI_KEY_BREAK) != 0;
    event.Extended = (key.Flags & RI_KEY_E0) != 0;
    event.TimeMs = GetTickCount64();
    event.Injected = device == nullptr || test_seam::InjectedFromDevice(key.ExtraInformation);
    if (!event.Injected) event.FromRemote = Device(device).Remote;
    Input.Key(event);
  }

  void ReportsArrived(HANDLE device, const std::vector<std::vector<uint8_t>>& reports) {
    if (device == nullptr) return;
    const DeviceInfo& info = Device(device);
    for (const std::vector<uint8_t>& report : reports) {
      const auto usages = info.Page == kMediaCenterPage ? MediaCenterUsages(report.data(), report.size())
                                                        : UsagesInReport(info.Preparsed, info.Page, report.data(),
                                                                         static_cast<uint32_t>(report.size()));
      if (usages) Input.Usages(reinterpret_cast<uintptr_t>(device), info.Page, *usages, GetTickCount64());
    }
  }

  void BytesArrived(const uint8_t* bytes, size_t size) {
    const std::optional<RawInputRecord> record = ReadRawInput(bytes, size, sizeof(void*));
    if (!record) return;
    const auto device = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(record->Device));
    if (record->Key)
      KeyArrived(device, *record->Key);
    else
      ReportsArrived(device, record->Reports);
    ScheduleRepeat();
  }

  void InputArrived(HRAWINPUT handle) {
    UINT size = 0;
    if (GetRawInputData(handle, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 ||
        size < sizeof(RAWINPUTHEADER))
      return;
    std::vector<uint64_t> buffer((size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    const UINT copied = GetRawInputData(handle, RID_INPUT, buffer.data(), &size, sizeof(RAWINPUTHEADER));
    if (copied == static_cast<UINT>(-1) || copied > size) return;
    BytesArrived(reinterpret_cast<const uint8_t*>(buffer.data()), copied);
  }

  // A device plugged in is looked at once; one taken away ends its hold,
  // and its handle may later name another device.
  void DeviceChanged(WPARAM change, HANDLE device) {
    if (change == GIDC_ARRIVAL) {
      Known.erase(device);
      Device(device);
    } else if (change == GIDC_REMOVAL) {
      Known.erase(device);
      Input.DeviceRemoved(reinterpret_cast<uintptr_t>(device));
      ScheduleRepeat();
    }
  }

  void TestInput(const uint8_t* bytes, uint32_t size, uint16_t page) {
    if constexpr (test_seam::kActive) {
      const std::optional<RawInputRecord> record = ReadRawInput(bytes, size, sizeof(void*));
      if (!record) return;
      const auto device = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(record->Device));
      Known[device].Page = page;
      BytesArrived(bytes, size);
    }
  }
};

namespace {
LRESULT CALLBACK RemoteWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* session = static_cast<HidRemoteSession*>(HiddenWindow::ReceiverOf(window, message, lParam));
  if (message == WM_INPUT || message == WM_INPUT_DEVICE_CHANGE || (message == WM_TIMER && wParam == kRepeatTimer)) {
    try {
      if (session && message == WM_INPUT) session->InputArrived(reinterpret_cast<HRAWINPUT>(lParam));
      if (session && message == WM_INPUT_DEVICE_CHANGE)
        session->DeviceChanged(wParam, reinterpret_cast<HANDLE>(lParam));
      if (session && message == WM_TIMER) session->RepeatTimerFired();
    } catch (...) {
      // Out of memory for one input: that input is lost, the host goes on.
    }
    // WM_INPUT still goes to DefWindowProc, which frees the input's data.
    if (message != WM_INPUT) return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

void SetHidRemoteModule(void* module) { ModuleInstance = static_cast<HINSTANCE>(module); }

RawInputRemote::RawInputRemote() : session_(std::make_unique<HidRemoteSession>()) { session_->StartUp(); }

RawInputRemote::~RawInputRemote() = default;

void RawInputRemote::PrepareForLoaderLock() {
  if (session_->Broadcaster) session_->Broadcaster->Abandon();
}

bool RawInputRemote::Ready() const { return session_->Ready; }

int RawInputRemote::ReceiversPresent() const { return session_->ReceiversPresent(); }

UserDeviceFiles RawInputRemote::UserFiles() const { return session_->UserFiles; }

void RawInputRemote::TestInput(const uint8_t* bytes, uint32_t size, uint16_t page) {
  session_->TestInput(bytes, size, page);
}
