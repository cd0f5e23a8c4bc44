// The plug-in's exports. The receiver (server and all) starts at the first
// call of an activation, never for DriverName alone: the host asks every
// plug-in its name at start, and the phone remote serves nothing until the
// user has chosen it. No exception gets out: the host is not ours to unwind.
#include <windows.h>

#include <type_traits>

#include "common/guarded_export.h"
#include "plugin_api/kestrum_plugin.h"
#include "plugins/phoneremote/phone_buttons.h"
#include "plugins/phoneremote/phone_remote.h"
#include "plugins/plugin_common/receiver_lifecycle.h"
#include "plugins/plugin_common/status_text.h"

namespace {
constexpr char kDriverName[] = "Phone remote";

ReceiverLifecycle<PhoneRemote> Remote;
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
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
    *count = kPhoneButtonCount;
  });
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonNames(CountedName* name, int32_t index) {
  GuardedExport(
      [&] { SetCountedName(*name, index >= 0 && index < kPhoneButtonCount ? kPhoneButtonNames[index] : ""); });
}

KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) {
  return GuardedExport(-1, [&] { return index >= 0 && index < kPhoneButtonCount ? index : -1; });
}

// Presses arrive on the server's thread; polling has nothing to do, and
// answering false stops it.
KESTRUM_EXPORT uint8_t KESTRUM_CALL InitCatchDu() {
  GuardedExport([] { Remote.Get(); });
  return 0;
}

// The server, its thread and the pairing window end here, outside the
// loader lock, when the host is about to unload the plug-in.
KESTRUM_EXPORT void KESTRUM_CALL ShutdownDriver() {
  GuardedExport([] { Remote.ShutDown(); });
}

KESTRUM_EXPORT int32_t KESTRUM_CALL DriverStatus(char* text, int32_t size) {
  return GuardedExport(int32_t{kDriverFailed}, [&] {
    const PhoneRemote* remote = Remote.Get();
    const PhoneStatus status = remote != nullptr ? remote->Status() : PhoneStatus{kDriverFailed, "not started"};
    WriteStatusText(text, size, status.Detail);
    return status.State;
  });
}

static_assert(std::is_same_v<decltype(&DriverStatus), DriverStatusFn>);

// Beyond the host's contract: the settings window's "Pair a phone..." calls
// it with its own window as the owner. Non-zero when the window is shown.
KESTRUM_EXPORT int32_t KESTRUM_CALL ShowPairing(HWND owner) {
  return GuardedExport(int32_t{0}, [&] {
    PhoneRemote* remote = Remote.Get();
    if (remote == nullptr) return int32_t{0};
    remote->ShowPairing(owner);
    return int32_t{1};
  });
}
