#pragma once
// The plug-in's one receiver: the stored phones, the server and what the
// phones' messages do. Made at the first export call of an activation (not
// when the host only asks the driver name), so nothing is served until the
// user has chosen the phone remote.
#include <windows.h>

#include <memory>

#include "plugins/phoneremote/pairing_window.h"
#include "plugins/phoneremote/phone_input.h"
#include "plugins/phoneremote/phone_server.h"
#include "plugins/phoneremote/phone_status.h"
#include "plugins/phoneremote/phone_store.h"
#include "plugins/plugin_common/broadcast_thread.h"

class PhoneRemote {
 public:
  PhoneRemote();
  PhoneRemote(const PhoneRemote&) = delete;
  PhoneRemote& operator=(const PhoneRemote&) = delete;

  PhoneStatus Status() const;
  // Shows the pairing window over owner with a new code.
  void ShowPairing(HWND owner);
  void PrepareForLoaderLock();

 private:
  PhoneStore store_;
  GuardedBook book_;
  BroadcastThread broadcasts_;
  SystemPhoneActions actions_;
  PhoneServer server_;
  std::unique_ptr<PairingWindow> pairing_;  // first to go: it reads the server
};
