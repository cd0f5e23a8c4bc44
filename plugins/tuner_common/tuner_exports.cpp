// The plug-in exports and DllMain, shared by every tuner-card plug-in.
#include <windows.h>

#include <type_traits>

#include "common/guarded_export.h"
#include "plugin_api/kestrum_plugin.h"
#include "plugins/plugin_common/press_phases.h"
#include "plugins/plugin_common/receiver_lifecycle.h"
#include "plugins/plugin_common/status_text.h"
#include "plugins/tuner_common/receiver_session.h"
#include "plugins/tuner_common/tuner_receiver.h"
#include "win32/process_end.h"

namespace {
// Started by the first export call of a load, whichever it is.
ReceiverLifecycle<ReceiverSession> Session;
}  // namespace

KESTRUM_EXPORT uint8_t KESTRUM_CALL InitCatchDu() {
  return GuardedExport(0, [] {
    ReceiverSession* session = Session.Get();
    if (session == nullptr || !session->Ready()) return uint8_t{0};
    session->Poll();
    return uint8_t{1};
  });
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonsCount(int32_t* count) {
  GuardedExport([&] {
    Session.Get();
    *count = kTunerReceiver.Buttons.Count;
  });
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonNames(CountedName* name, int32_t index) {
  GuardedExport([&] {
    Session.Get();
    CopyButtonName(kTunerReceiver.Buttons, index, *name);
  });
}

KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) {
  return GuardedExport(-1, [&] {
    Session.Get();
    return ButtonOrder(kTunerReceiver.Buttons, index);
  });
}

KESTRUM_EXPORT void KESTRUM_CALL DriverName(CountedName* name) {
  GuardedExport([&] {
    Session.Get();
    SetCountedName(*name, kTunerReceiver.DriverName);
  });
}

// The receiver stops here, outside the loader lock: a vendor library may
// wait for its own thread in its free call, or free libraries of its own.
KESTRUM_EXPORT void KESTRUM_CALL ShutdownDriver() {
  GuardedExport([] { Session.ShutDown(); });
}

// A tuner's state is settled at start-up: ready, no card, or failed.
KESTRUM_EXPORT int32_t KESTRUM_CALL DriverStatus(char* text, int32_t size) {
  return GuardedExport(int32_t{kDriverFailed}, [&] {
    const ReceiverSession* session = Session.Get();
    if (session == nullptr) {
      WriteStatusText(text, size, "not started");
      return int32_t{kDriverFailed};
    }
    WriteStatusText(text, size, session->Status.Detail);
    return session->Status.State;
  });
}

// The same code at successive polls is a held button; see PollPhases.
KESTRUM_EXPORT int32_t KESTRUM_CALL UsePressPhases(int32_t hostVersion) { return AgreeToPressPhases(hostVersion); }

static_assert(std::is_same_v<decltype(&UsePressPhases), UsePressPhasesFn>);
static_assert(std::is_same_v<decltype(&InitCatchDu), InitCatchDuFn>);
static_assert(std::is_same_v<decltype(&DriverStatus), DriverStatusFn>);
static_assert(std::is_same_v<decltype(&ShutdownDriver), ShutdownDriverFn>);
static_assert(std::is_same_v<decltype(&GetButtonsCount), GetButtonsCountFn>);
static_assert(std::is_same_v<decltype(&GetButtonNames), GetButtonNamesFn>);
static_assert(std::is_same_v<decltype(&GetButtonOrders), GetButtonOrdersFn>);
static_assert(std::is_same_v<decltype(&DriverName), DriverNameFn>);

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason != DLL_PROCESS_DETACH) return TRUE;
  const bool processEnding = reserved != nullptr;
  // Other libraries and COM may already be gone. Once the process is marked
  // as ending, the destructors of the plug-in's globals, which run after
  // this, leave what they hold (vendor libraries, COM references) to the
  // system.
  if (processEnding) MarkProcessEnding();
  Session.Detach(processEnding);
  return TRUE;
}
