// The plug-in's exports. The first call of a load starts the client (see
// ReceiverLifecycle), and no exception gets out: the host is not ours to
// unwind.
#include <windows.h>

#include <type_traits>

#include "common/guarded_export.h"
#include "plugin_api/kestrum_plugin.h"
#include "plugins/lirclink/winlirc_client.h"
#include "plugins/plugin_common/press_phases.h"
#include "plugins/plugin_common/receiver_lifecycle.h"
#include "plugins/plugin_common/status_text.h"

namespace {
constexpr char kDriverName[] = "WinLirc";
constexpr char kNoDevice[] = "no device";

ReceiverLifecycle<WinLircClient> Client;

// The description as the host may see it: none unless the start-up
// completed, so the table is empty then.
const RemoteDescription* ReadyDescription() {
  const WinLircClient* client = Client.Get();
  return client != nullptr && client->Ready() ? &client->Description() : nullptr;
}

int32_t VisibleButtonCount() {
  const RemoteDescription* description = ReadyDescription();
  return description != nullptr ? description->ButtonCount : 0;
}
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetModuleInstance(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH) {
    // reserved is non-null when the whole process is ending.
    Client.Detach(reserved != nullptr);
  }
  return TRUE;
}

KESTRUM_EXPORT void KESTRUM_CALL DriverName(CountedName* name) {
  GuardedExport([&] {
    Client.Get();
    SetCountedName(*name, kDriverName);
  });
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonsCount(int32_t* count) {
  GuardedExport([&] { *count = VisibleButtonCount(); });
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonNames(CountedName* name, int32_t index) {
  GuardedExport([&] {
    const RemoteDescription* description = ReadyDescription();
    if (description != nullptr && index >= 0 && index < description->ButtonCount)
      SetCountedName(*name, description->ButtonNames[static_cast<size_t>(index)]);
    else
      SetCountedName(*name, "");
  });
}

KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) {
  return GuardedExport(-1, [&] { return index >= 0 && index < VisibleButtonCount() ? index : -1; });
}

// Presses arrive through the hidden window's notifications; polling has
// nothing to do, and answering false stops it.
KESTRUM_EXPORT uint8_t KESTRUM_CALL InitCatchDu() {
  GuardedExport([] { Client.Get(); });
  return 0;
}

// The socket, Winsock and the hidden window end here, outside the loader
// lock, when the host is about to unload the plug-in.
KESTRUM_EXPORT void KESTRUM_CALL ShutdownDriver() {
  GuardedExport([] { Client.ShutDown(); });
}

// Answered from what the client already knows: the host asks every second.
KESTRUM_EXPORT int32_t KESTRUM_CALL DriverStatus(char* text, int32_t size) {
  return GuardedExport(int32_t{kDriverFailed}, [&] {
    const WinLircClient* client = Client.Get();
    const LinkStatus status = client != nullptr ? client->Status() : LinkStatus{kDriverFailed, "not started"};
    WriteStatusText(text, size, status.Detail);
    return status.State;
  });
}

static_assert(std::is_same_v<decltype(&DriverStatus), DriverStatusFn>);

// A host that understands phases gets every frame as a press, a repeat or,
// once the frames stop, a release.
KESTRUM_EXPORT int32_t KESTRUM_CALL UsePressPhases(int32_t hostVersion) { return AgreeToPressPhases(hostVersion); }

static_assert(std::is_same_v<decltype(&UsePressPhases), UsePressPhasesFn>);

// Not part of the host's contract: the remote's name, for whoever asks.
KESTRUM_EXPORT void KESTRUM_CALL GetDeviceName(CountedName* name) {
  GuardedExport([&] {
    const RemoteDescription* description = ReadyDescription();
    SetCountedName(*name, description != nullptr ? description->RemoteName : kNoDevice);
  });
}
