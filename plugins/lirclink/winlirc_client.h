#pragma once
// One load's receiver: the connection to the WinLIRC server, the hidden
// window that receives its notifications, and the button table. Made by
// the first export call and ended by ShutdownDriver, as ReceiverLifecycle
// (plugins/plugin_common/receiver_lifecycle.h) drives it.
#include <memory>

#include "plugins/lirclink/link_status.h"
#include "plugins/lirclink/remote_description.h"

struct LircLinkSession;

class WinLircClient {
 public:
  // Reads the description and starts Winsock, the hidden window and the
  // first connection attempt, on the caller's thread: that thread's message
  // loop then receives the socket notifications.
  WinLircClient();
  // Closes the socket, ends Winsock, removes the window, and lets the
  // presses still queued go out.
  ~WinLircClient();
  WinLircClient(const WinLircClient&) = delete;
  WinLircClient& operator=(const WinLircClient&) = delete;

  // Before the destructor runs under the loader lock: the broadcasting
  // thread cannot end while it is held, so it is parked for good instead.
  void PrepareForLoaderLock();

  // True when the description loaded and Winsock and the hidden window are
  // there: connected or not, the client then keeps (re)connecting.
  bool Ready() const;
  const RemoteDescription& Description() const;
  // Connected, connecting, waiting to try again (and how long), or not
  // started (and why).
  LinkStatus Status() const;

 private:
  std::unique_ptr<LircLinkSession> session_;
};

// Set by DllMain: the module that owns the hidden window's class.
void SetModuleInstance(void* instance);
