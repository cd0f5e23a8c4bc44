#include "plugins/hidremote/raw_input_remote.h"

#include <windows.h>

#include <map>
#include <string>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/hidremote/devices_file.h"
#include "plugins/hidremote/receiver_count.h"
#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/hid_reports.h"
#include "plugins/hidremote/injected_key_log.h"
#include "plugins/hidremote/media_center_report.h"
#include "plugins/hidremote/remote_devices.h"
#include "plugins/hidremote/remote_input.h"
#include "plugins/hidremote/test_seam.h"
#include "plugins/plugin_common/broadcast_thread.h"
#include "win32/code_page.h"

namespace {
constexpr wchar_t kWindowClass[] = L"KestrumHidRemoteWindow";
// A raw key with this code is no key: the keyboard's overrun or a key
// Windows made up for another.
constexpr USHORT kNoVirtualKey = 0xFF;

HINSTANCE ModuleInstance = nullptr;
// The session whose hook is installed; one per load, on the host's thread.
HidRemoteSession* HookedSession = nullptr;

// The hook reports left and right Shift, Ctrl and Alt apart, raw input only
// the plain key: both are compared in the plain form.
uint16_t PlainKey(DWORD virtualKey) {
  switch (virtualKey) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
    default: return static_cast<uint16_t>(virtualKey);
  }
}

struct DeviceInfo {
  bool Remote = false;
  uint16_t Page = 0;  // the top-level collection's usage page (HID devices)
  PreparsedData Preparsed;
};

std::string DeviceName(HANDLE device) {
  UINT length = 0;
  if (GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, nullptr, &length) != 0 || length == 0) return {};
  std::wstring name(length, L'\0');
  const UINT copied = GetRawInputDeviceInfoW(device, RIDI_DEVICENAME, name.data(), &length);
  if (copied == static_cast<UINT>(-1)) return {};
  name.resize(wcsnlen(name.c_str(), name.size()));
  return Narrow(name);
}

// A HID collection's top-level usage page; 0 for a keyboard or mouse, or a
// device the system cannot describe.
uint16_t HidUsagePage(HANDLE device) {
  RID_DEVICE_INFO details = {};
  details.cbSize = sizeof details;
  UINT size = sizeof details;
  if (GetRawInputDeviceInfoW(device, RIDI_DEVICEINFO, &details, &size) == static_cast<UINT>(-1) ||
      details.dwType != RIM_TYPEHID)
    return 0;
  return details.hid.usUsagePage;
}

LRESULT CALLBACK RemoteWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam);

struct Registration {
  USHORT Page;
  USHORT Usage;
  bool Done = false;
};
}  // namespace

// Members are declared so that destruction ends the raw input and the hook
// first, then the window, then lets the queued broadcasts go out.
struct HidRemoteSession {
  UINT DuMessageId = 0;
  std::unique_ptr<BroadcastThread> Broadcaster;
  RemoteDeviceList Devices;
  RemoteInput Input{[this](int32_t code, int32_t lParam) { Announce(code, lParam); }};
  InjectedKeyLog HookLog;
  std::map<HANDLE, DeviceInfo> Known;
  HWND Window = nullptr;
  bool ClassRegistered = false;
  HHOOK Hook = nullptr;
  Registration Registrations[4] = {{kGenericDesktopPage, kKeyboardUsage},
                                   {kConsumerPage, kConsumerControlUsage},
                                   {kMediaCenterPage, kMediaCenterUsage},
                                   {kGenericDesktopPage, kSystemControlUsage}};
  bool Ready = false;

  void StartUp() {
    AddUserDevices(Devices, ModuleInstance);
    DuMessageId = RegisterWindowMessageA(kDuMessageName);
    Broadcaster = std::make_unique<BroadcastThread>(DuMessageId);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = RemoteWindowProc;
    windowClass.hInstance = ModuleInstance;
    windowClass.lpszClassName = kWindowClass;
    ClassRegistered = RegisterClassW(&windowClass) != 0;
    if (!ClassRegistered) return;
    // A hidden top-level window, not a message-only one: raw input with
    // RIDEV_INPUTSINK needs a window that can be a target while another
    // program has the keyboard.
    Window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             ModuleInstance, this);
    if (!Window) return;
    // Each collection alone: a system without one of them still delivers
    // the others.
    for (Registration& entry : Registrations) {
      RAWINPUTDEVICE device = {entry.Page, entry.Usage, RIDEV_INPUTSINK | RIDEV_DEVNOTIFY, Window};
      entry.Done = RegisterRawInputDevices(&device, 1, sizeof device) != FALSE;
      Ready = Ready || entry.Done;
    }
    // Without the hook injected keys are still told by their missing device
    // (how Windows delivers SendInput's keys as raw input).
    HookedSession = this;
    Hook = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHookProc, ModuleInstance, 0);
    if (!Hook) HookedSession = nullptr;
  }

  void ShutDown() {
    for (Registration& entry : Registrations) {
      if (!entry.Done) continue;
      RAWINPUTDEVICE device = {entry.Page, entry.Usage, RIDEV_REMOVE, nullptr};
      RegisterRawInputDevices(&device, 1, sizeof device);
      entry.Done = false;
    }
    if (Hook) UnhookWindowsHookEx(Hook);
    Hook = nullptr;
    HookedSession = nullptr;
    if (Window) DestroyWindow(Window);
    Window = nullptr;
    if (ClassRegistered) UnregisterClassW(kWindowClass, ModuleInstance);
    ClassRegistered = false;
  }

  ~HidRemoteSession() { ShutDown(); }

  void Announce(int32_t code, int32_t lParam) {
    if (DuMessageId == 0) return;
    if (Broadcaster && Broadcaster->Post(code, lParam)) return;
    PostMessageA(HWND_BROADCAST, DuMessageId, static_cast<WPARAM>(code), lParam);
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
      device.Name = DeviceName(list[i].hDevice);
      device.Keyboard = list[i].dwType == RIM_TYPEKEYBOARD;
      if (list[i].dwType == RIM_TYPEHID) device.UsagePage = HidUsagePage(list[i].hDevice);
      present.push_back(std::move(device));
    }
    return CountRemoteReceivers(Devices, present);
  }

  const DeviceInfo& Device(HANDLE handle) {
    auto found = Known.find(handle);
    if (found != Known.end()) return found->second;
    DeviceInfo info;
    info.Remote = Devices.IsRemote(DeviceName(handle));
    info.Page = HidUsagePage(handle);
    if (info.Page != 0) info.Preparsed = ReadPreparsedData(handle);
    return Known.emplace(handle, std::move(info)).first->second;
  }

  void KeySeen(const KBDLLHOOKSTRUCT& key) {
    const bool injected = (key.flags & LLKHF_INJECTED) != 0 && !test_seam::CountsAsTyped(key.dwExtraInfo);
    HookLog.Record(PlainKey(key.vkCode), (key.flags & LLKHF_UP) != 0, injected, GetTickCount64());
  }

  void KeyArrived(HANDLE device, const RAWKEYBOARD& key) {
    if (key.VKey == kNoVirtualKey) return;
    RemoteKeyEvent event;
    event.Device = reinterpret_cast<uintptr_t>(device);
    event.VirtualKey = PlainKey(key.VKey);
    event.KeyUp = (key.Flags & RI_KEY_BREAK) != 0;
    event.Extended = (key.Flags & RI_KEY_E0) != 0;
    event.TimeMs = GetTickCount64();
    const bool hookSawInjected = HookLog.TakeInjected(event.VirtualKey, event.KeyUp, event.TimeMs);
    event.Injected = (hookSawInjected || device == nullptr) && !test_seam::CountsAsTyped(key.ExtraInformation);
    if (device != nullptr) event.FromRemote = Device(device).Remote;
    test_seam::DecideDevice(key.ExtraInformation, event.FromRemote);
    Input.Key(event);
  }

  void ReportsArrived(HANDLE device, const RAWHID& hid) {
    if (device == nullptr || hid.dwSizeHid == 0) return;
    const DeviceInfo& info = Device(device);
    for (DWORD i = 0; i < hid.dwCount; ++i) {
      const uint8_t* report = hid.bRawData + static_cast<size_t>(i) * hid.dwSizeHid;
      const auto usages = info.Page == kMediaCenterPage ? MediaCenterUsages(report, hid.dwSizeHid)
                                                        : UsagesInReport(info.Preparsed, info.Page, report, hid.dwSizeHid);
      if (usages)
        Input.Usages(reinterpret_cast<uintptr_t>(device), info.Page, *usages, GetTickCount64());
    }
  }

  void InputArrived(HRAWINPUT handle) {
    UINT size = 0;
    if (GetRawInputData(handle, RID_INPUT, nullptr, &size, sizeof(RAWINPUTHEADER)) != 0 || size < sizeof(RAWINPUTHEADER))
      return;
    std::vector<uint64_t> buffer((size + sizeof(uint64_t) - 1) / sizeof(uint64_t));
    if (GetRawInputData(handle, RID_INPUT, buffer.data(), &size, sizeof(RAWINPUTHEADER)) != size) return;
    const auto* input = reinterpret_cast<const RAWINPUT*>(buffer.data());
    if (input->header.dwType == RIM_TYPEKEYBOARD && size >= offsetof(RAWINPUT, data) + sizeof(RAWKEYBOARD))
      KeyArrived(input->header.hDevice, input->data.keyboard);
    else if (input->header.dwType == RIM_TYPEHID && size >= offsetof(RAWINPUT, data) + offsetof(RAWHID, bRawData) &&
             static_cast<uint64_t>(input->data.hid.dwSizeHid) * input->data.hid.dwCount <=
                 size - offsetof(RAWINPUT, data) - offsetof(RAWHID, bRawData))
      ReportsArrived(input->header.hDevice, input->data.hid);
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
    }
  }
};

namespace {
LRESULT CALLBACK RemoteWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  } else if (message == WM_INPUT || message == WM_INPUT_DEVICE_CHANGE) {
    auto* session = reinterpret_cast<HidRemoteSession*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    try {
      if (session && message == WM_INPUT) session->InputArrived(reinterpret_cast<HRAWINPUT>(lParam));
      if (session && message == WM_INPUT_DEVICE_CHANGE) session->DeviceChanged(wParam, reinterpret_cast<HANDLE>(lParam));
    } catch (...) {
      // Out of memory for one input: that input is lost, the host goes on.
    }
    // WM_INPUT still goes to DefWindowProc, which frees the input's data.
    if (message == WM_INPUT_DEVICE_CHANGE) return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Only records and passes on: Windows drops a low-level hook that keeps the
// keyboard waiting.
LRESULT CALLBACK KeyboardHookProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && HookedSession != nullptr) {
    try {
      HookedSession->KeySeen(*reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam));
    } catch (...) {
      // Out of memory for one record: that key counts as typed.
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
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
