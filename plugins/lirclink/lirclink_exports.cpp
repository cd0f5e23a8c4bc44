// The plug-in's exports. Each starts the plug-in on its first call and lets
// no exception out: the host is not ours to unwind.
#include <windows.h>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/lirclink/winlirc_client.h"

namespace {
constexpr char kDriverName[] = "WinLirc";
constexpr char kNoDevice[] = "no device";
// Set once the host has called ShutdownDriver: DllMain then has nothing left
// to do.
bool ShutDownByHost = false;

// The table as the host may see it: empty unless the start-up completed.
int32_t VisibleButtonCount() { return IsReady() ? Description().ButtonCount : 0; }
}  // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) {
    SetModuleInstance(instance);
    DisableThreadLibraryCalls(instance);
  } else if (reason == DLL_PROCESS_DETACH && !ShutDownByHost) {
    // Only for a host that never called ShutdownDriver. reserved is
    // non-null when the whole process is ending.
    ShutDown(reserved != nullptr ? ShutDownCall::AtProcessEnd : ShutDownCall::AtUnload);
  }
  return TRUE;
}

KESTRUM_EXPORT void KESTRUM_CALL DriverName(CountedName* name) {
  try {
    StartUpOnce();
    SetCountedName(*name, kDriverName);
  } catch (...) {
  }
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonsCount(int32_t* count) {
  try {
    StartUpOnce();
    *count = VisibleButtonCount();
  } catch (...) {
  }
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonNames(CountedName* name, int32_t index) {
  try {
    StartUpOnce();
    if (index >= 0 && index < VisibleButtonCount())
      SetCountedName(*name, Description().ButtonNames[static_cast<size_t>(index)]);
    else
      SetCountedName(*name, "");
  } catch (...) {
  }
}

KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) {
  try {
    StartUpOnce();
    return index >= 0 && index < VisibleButtonCount() ? index : -1;
  } catch (...) {
    return -1;
  }
}

// Presses arrive through the hidden window's notifications; polling has
// nothing to do, and answering false stops it.
KESTRUM_EXPORT uint8_t KESTRUM_CALL InitCatchDu() {
  try {
    StartUpOnce();
  } catch (...) {
  }
  return 0;
}

// The socket, Winsock and the hidden window end here, outside the loader
// lock, when the host is about to unload the plug-in.
KESTRUM_EXPORT void KESTRUM_CALL ShutdownDriver() {
  ShutDownByHost = true;
  try {
    ShutDown(ShutDownCall::FromHost);
  } catch (...) {
  }
}

// Not part of the host's contract: the remote's name, for whoever asks.
KESTRUM_EXPORT void KESTRUM_CALL GetDeviceName(CountedName* name) {
  try {
    StartUpOnce();
    SetCountedName(*name, IsReady() ? Description().RemoteName : kNoDevice);
  } catch (...) {
  }
}
