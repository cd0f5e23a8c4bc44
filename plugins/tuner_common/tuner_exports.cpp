// The five plug-in exports and DllMain, shared by every tuner-card plug-in.
#include <windows.h>

#include <type_traits>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/tuner_common/receiver_session.h"
#include "win32/process_end.h"
#include "plugins/tuner_common/tuner_receiver.h"

namespace {
bool StartUpTried = false;
// Set once the host has called ShutdownDriver: DllMain then has nothing left
// to do.
bool ShutDownByHost = false;

// The loader lock is held in DllMain, so the receiver starts at the first
// export call instead, once per load.
void EnsureSession() {
  if (StartUpTried) return;
  StartUpTried = true;
  try {
    Session = std::make_unique<ReceiverSession>();
  } catch (...) {
    // Out of memory before start-up: stays not ready for this load.
  }
}
}  // namespace

KESTRUM_EXPORT uint8_t KESTRUM_CALL InitCatchDu() {
  EnsureSession();
  if (!Session || !Session->Ready) return 0;
  Session->Poll();
  return 1;
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonsCount(int32_t* count) {
  EnsureSession();
  *count = kTunerReceiver.Buttons.Count;
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonNames(CountedName* name, int32_t index) {
  EnsureSession();
  CopyButtonName(kTunerReceiver.Buttons, index, *name);
}

KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) {
  EnsureSession();
  return ButtonOrder(kTunerReceiver.Buttons, index);
}

KESTRUM_EXPORT void KESTRUM_CALL DriverName(CountedName* name) {
  EnsureSession();
  SetCountedName(*name, kTunerReceiver.DriverName);
}

// The receiver stops here, outside the loader lock: a vendor library may
// wait for its own thread in its free call, or free libraries of its own.
KESTRUM_EXPORT void KESTRUM_CALL ShutdownDriver() {
  ShutDownByHost = true;
  Session.reset();
}

static_assert(std::is_same_v<decltype(&InitCatchDu), InitCatchDuFn>);
static_assert(std::is_same_v<decltype(&ShutdownDriver), ShutdownDriverFn>);
static_assert(std::is_same_v<decltype(&GetButtonsCount), GetButtonsCountFn>);
static_assert(std::is_same_v<decltype(&GetButtonNames), GetButtonNamesFn>);
static_assert(std::is_same_v<decltype(&GetButtonOrders), GetButtonOrdersFn>);
static_assert(std::is_same_v<decltype(&DriverName), DriverNameFn>);

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason != DLL_PROCESS_DETACH || ShutDownByHost) return TRUE;
  if (reserved != nullptr) {
    // The process is ending: other libraries and COM may already be gone, so
    // leave the receiver to the system instead of shutting it down.
    MarkProcessEnding();
    static_cast<void>(Session.release());
    return TRUE;
  }
  // An older host that does not know ShutdownDriver.
  Session.reset();
  return TRUE;
}
