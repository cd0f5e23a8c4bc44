#include "plugins/tuner_common/du_catcher.h"

#include <objbase.h>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/tuner_common/tuner_receiver.h"

std::unique_ptr<TDUCatcher> Catcher;
UINT DuMessageId = 0;

TDUCatcher::TDUCatcher() {
  if (kTunerReceiver.UsesCom) {
    // S_FALSE or a different apartment already on this thread are both fine:
    // the destructor balances this call either way.
    CoInitialize(nullptr);
  }
  bool ready = false;
  try {
    ready = kTunerReceiver.StartUp();
  } catch (...) {
    ready = false;
  }
  if (ready) {
    DuMessageId = RegisterWindowMessageA(kDuMessageName);
    FDllLoaded = true;
  }
}

TDUCatcher::~TDUCatcher() {
  kTunerReceiver.ShutDown();
  if (kTunerReceiver.UsesCom) CoUninitialize();
}

void TDUCatcher::Poll() {
  if (const std::optional<int32_t> code = kTunerReceiver.ReadButton()) {
    // Posted, never sent: the host's windows may be busy, and a plug-in must
    // not wait for them. The code travels as its 32-bit pattern.
    PostMessageA(HWND_BROADCAST, DuMessageId, static_cast<WPARAM>(static_cast<uint32_t>(*code)), 0);
  }
}
