// The plug-in's exports. The first call of a load starts the receiver (see
// ReceiverLifecycle), and no exception gets out: the host is not ours to
// unwind. The button table is fixed, so the host sees the same names and
// codes whether or not raw input could be had.
#include <windows.h>

#include <string_view>
#include <type_traits>

#include "common/guarded_export.h"
#include "plugin_api/kestrum_plugin.h"
#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/raw_input_remote.h"
#include "plugins/hidremote/receiver_count.h"
#include "plugins/hidremote/test_seam.h"
#include "plugins/plugin_common/press_phases.h"
#include "plugins/plugin_common/receiver_lifecycle.h"
#include "plugins/plugin_common/status_text.h"

namespace {
constexpr char kDriverName[] = "HID remote";

ReceiverLifecycle<RawInputRemote> Remote;

bool InTable(int32_t index) { return index >= 0 && index < kHidButtonCount; }
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetHidRemoteModule(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    // reserved is non-null when the whole process is ending.
    Remote.Detach(reserved != nullptr);
  }
  return TRUE;
}

KESTRUM_EXPORT void KESTRUM_CALL DriverName(CountedName* name) {
  GuardedExport([&] { SetCountedName(*name, kDriverName); });
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonsCount(int32_t* count) {
  GuardedExport([&] {
    Remote.Get();
    *count = kHidButtonCount;
  });
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonNames(CountedName* name, int32_t index) {
  GuardedExport([&] { SetCountedName(*name, InTable(index) ? kHidButtonNames[index] : std::string_view()); });
}

// A button's code is its index.
KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) { return InTable(index) ? index : -1; }

// Presses arrive through the hidden window's raw input: polling has nothing
// to do. The receiver is ready while raw input is registered.
KESTRUM_EXPORT uint8_t KESTRUM_CALL InitCatchDu() {
  return GuardedExport(uint8_t{0}, [] {
    const RawInputRemote* remote = Remote.Get();
    return uint8_t{remote != nullptr && remote->Ready()};
  });
}

// Ready while a remote receiver is plugged in, with how many there are; no
// receiver found when none is (a keyboard's media keys still work then);
// failed when raw input could not be had. The detail also says how many
// devices the Devices.ini files named.
KESTRUM_EXPORT int32_t KESTRUM_CALL DriverStatus(char* text, int32_t size) {
  return GuardedExport(int32_t{kDriverFailed}, [&] {
    const RawInputRemote* remote = Remote.Get();
    if (remote == nullptr || !remote->Ready()) {
      WriteStatusText(text, size, "raw input could not be registered");
      return int32_t{kDriverFailed};
    }
    const int receivers = remote->ReceiversPresent();
    WriteStatusText(text, size, ReceiverStatusText(receivers, remote->UserFiles()));
    return receivers == 0 ? int32_t{kDriverNoReceiver} : int32_t{kDriverReady};
  });
}

static_assert(std::is_same_v<decltype(&DriverStatus), DriverStatusFn>);

// Reports and keys tell presses and releases apart: a host that asks gets both.
KESTRUM_EXPORT int32_t KESTRUM_CALL UsePressPhases(int32_t hostVersion) { return AgreeToPressPhases(hostVersion); }

static_assert(std::is_same_v<decltype(&UsePressPhases), UsePressPhasesFn>);

// Raw input and the window end here, outside the loader lock,
// when the host is about to unload the plug-in.
KESTRUM_EXPORT void KESTRUM_CALL ShutdownDriver() {
  GuardedExport([] { Remote.ShutDown(); });
}

#if defined(KESTRUM_HIDREMOTE_TEST_SEAM)
KESTRUM_EXPORT void KESTRUM_CALL HidRemoteTestInput(const uint8_t* bytes, uint32_t size, uint16_t page) {
  GuardedExport([&] {
    if (RawInputRemote* remote = Remote.Get()) remote->TestInput(bytes, size, page);
  });
}
static_assert(std::is_same_v<decltype(&HidRemoteTestInput), test_seam::TestInputFn>);
#endif
