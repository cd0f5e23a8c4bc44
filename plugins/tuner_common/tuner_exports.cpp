// The five plug-in exports and DllMain, shared by every tuner-card plug-in.
#include <windows.h>

#include <type_traits>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/tuner_common/du_catcher.h"
#include "plugins/plugin_util/process_end.h"
#include "plugins/tuner_common/tuner_receiver.h"

namespace {
bool StartUpTried = false;

// The loader lock is held in DllMain, so the receiver starts at the first
// export call instead, once per load.
void EnsureCatcher() {
  if (StartUpTried) return;
  StartUpTried = true;
  try {
    Catcher = std::make_unique<TDUCatcher>();
  } catch (...) {
    // Out of memory before start-up: stays not ready for this load.
  }
}
}  // namespace

KESTRUM_EXPORT uint8_t KESTRUM_CALL InitCatchDu() {
  EnsureCatcher();
  if (!Catcher || !Catcher->FDllLoaded) return 0;
  Catcher->Poll();
  return 1;
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonsCount(int32_t* count) {
  EnsureCatcher();
  *count = kTunerReceiver.Buttons.Count;
}

KESTRUM_EXPORT void KESTRUM_CALL GetButtonNames(CountedName* name, int32_t index) {
  EnsureCatcher();
  CopyButtonName(kTunerReceiver.Buttons, index, *name);
}

KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) {
  EnsureCatcher();
  return ButtonOrder(kTunerReceiver.Buttons, index);
}

KESTRUM_EXPORT void KESTRUM_CALL DriverName(CountedName* name) {
  EnsureCatcher();
  SetCountedName(*name, kTunerReceiver.DriverName);
}

static_assert(std::is_same_v<decltype(&InitCatchDu), InitCatchDuFn>);
static_assert(std::is_same_v<decltype(&GetButtonsCount), GetButtonsCountFn>);
static_assert(std::is_same_v<decltype(&GetButtonNames), GetButtonNamesFn>);
static_assert(std::is_same_v<decltype(&GetButtonOrders), GetButtonOrdersFn>);
static_assert(std::is_same_v<decltype(&DriverName), DriverNameFn>);

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason != DLL_PROCESS_DETACH) return TRUE;
  if (reserved != nullptr) {
    // The process is ending: other libraries and COM may already be gone, so
    // leave the receiver to the system instead of shutting it down.
    MarkProcessEnding();
    static_cast<void>(Catcher.release());
    return TRUE;
  }
  Catcher.reset();
  return TRUE;
}
