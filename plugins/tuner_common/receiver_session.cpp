#include "plugins/tuner_common/receiver_session.h"

#include <objbase.h>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/tuner_common/tuner_receiver.h"

namespace {
// Only a CoInitialize that succeeded (S_OK, or S_FALSE when this thread's
// apartment was already started) is balanced at shutdown. RPC_E_CHANGED_MODE
// means the thread's owner runs another apartment, which is not ours to end.
bool ComStarted = false;
}  // namespace

ReceiverSession::ReceiverSession() {
  if (kTunerReceiver.UsesCom) ComStarted = SUCCEEDED(CoInitialize(nullptr));
  bool ready = false;
  try {
    ready = kTunerReceiver.StartUp();
  } catch (...) {
    ready = false;
  }
  if (ready) {
    duMessageId_ = RegisterWindowMessageA(kDuMessageName);
    Ready = true;
  }
}

ReceiverSession::~ReceiverSession() {
  kTunerReceiver.ShutDown();
  if (ComStarted) CoUninitialize();
  ComStarted = false;
}

void ReceiverSession::Poll() {
  if (const std::optional<int32_t> code = kTunerReceiver.ReadButton()) {
    // Posted, never sent: the host's windows may be busy, and a plug-in must
    // not wait for them. The code travels as its 32-bit pattern.
    PostMessageA(HWND_BROADCAST, duMessageId_, static_cast<WPARAM>(static_cast<uint32_t>(*code)), 0);
  }
}
