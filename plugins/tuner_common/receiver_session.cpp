#include "plugins/tuner_common/receiver_session.h"

#include "plugin_api/kestrum_plugin.h"
#include "plugins/tuner_common/tuner_receiver.h"

ReceiverSession::ReceiverSession() {
  if (kTunerReceiver.UsesCom) com_.emplace(COINIT_APARTMENTTHREADED);
  try {
    Status = kTunerReceiver.StartUp();
  } catch (...) {
    Status = {kDriverFailed, "the receiver's start-up failed"};
  }
  if (Ready()) duMessageId_ = RegisterWindowMessageA(kDuMessageName);
}

ReceiverSession::~ReceiverSession() { kTunerReceiver.ShutDown(); }

void ReceiverSession::Poll() {
  phases_.Poll(kTunerReceiver.ReadButton(), [this](int32_t code, int32_t lParam) {
    // Posted, never sent: the host's windows may be busy, and a plug-in must
    // not wait for them. The code travels as its 32-bit pattern.
    PostMessageA(HWND_BROADCAST, duMessageId_, static_cast<WPARAM>(static_cast<uint32_t>(code)), lParam);
  });
}
