#pragma once
// What makes one tuner-card plug-in different from the others. The shared
// part (tuner_exports.cpp, receiver_session.cpp) provides the five exports, the
// single ReceiverSession and the posting of "DU_Message"; each plug-in defines
// exactly one TunerReceiver named kTunerReceiver.
//
// Lifecycle, driven by the shared part:
//   - The first call of any export runs StartUp once for this load (with COM
//     initialised first when UsesCom). Never from DllMain: the loader lock is
//     held there, and neither COM nor LoadLibrary may run under it.
//   - StartUp answers whether the receiver is ready, and if not, whether the
//     card is missing or the plug-in cannot work (its vendor library is not
//     there), with a short detail for the user; DriverStatus reports it. Not
//     ready is final for this load: InitCatchDu then answers false, the
//     constant exports go on.
//   - Every InitCatchDu of a ready receiver calls ReadButton once; a code it
//     returns is posted to HWND_BROADCAST as "DU_Message".
//   - At unload (not at process exit) ShutDown runs, also after a failed
//     StartUp, so it releases whatever StartUp got before it failed; then COM
//     is uninitialised when UsesCom.
#include <cstdint>
#include <optional>
#include <string>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/tuner_common/button_table.h"

// A DriverState (plugin_api/kestrum_plugin.h) and its detail.
struct TunerStatus {
  int32_t State = kDriverFailed;
  std::string Detail;
};

struct TunerReceiver {
  const char* DriverName;
  ButtonTable Buttons;
  bool UsesCom;
  TunerStatus (*StartUp)();
  // One reading of the receiver: the code to post, or nothing.
  std::optional<int32_t> (*ReadButton)();
  void (*ShutDown)();
};

extern const TunerReceiver kTunerReceiver;
