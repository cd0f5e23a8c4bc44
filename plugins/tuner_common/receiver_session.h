#pragma once
// The receiver object of a tuner-card plug-in: its constructor starts the
// receiver described by kTunerReceiver, its destructor shuts it down.
// ReceiverLifecycle (plugins/plugin_common/receiver_lifecycle.h) makes it
// at the first export call of a load and ends it at ShutdownDriver.
#include <windows.h>

#include <optional>

#include "plugins/tuner_common/poll_phases.h"
#include "plugins/tuner_common/tuner_receiver.h"

#include "win32/com_apartment.h"

class ReceiverSession {
 public:
  ReceiverSession();
  ~ReceiverSession();
  ReceiverSession(const ReceiverSession&) = delete;
  ReceiverSession& operator=(const ReceiverSession&) = delete;

  // Only a host that frees the plug-in without ShutdownDriver brings the
  // shutdown under the loader lock; a vendor library that waits for its
  // own thread there hangs it, and nothing here can prevent that.
  void PrepareForLoaderLock() {}

  // One reading of the receiver; a reported button is posted, and for a
  // host that asked for phases, also the release of one held before.
  void Poll();

  // What StartUp found; final for this load.
  TunerStatus Status;
  bool Ready() const { return Status.State == kDriverReady; }

 private:
  // For a receiver that needs COM: this thread's apartment, ended after the
  // receiver has shut down (members go after the destructor's body).
  std::optional<ComApartment> com_;
  // "DU_Message", registered by a start-up that succeeded.
  UINT duMessageId_ = 0;
  PollPhases phases_;
};
