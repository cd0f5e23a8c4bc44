#pragma once
// One load's receiver: a hidden window of the plug-in that takes raw input
// from every keyboard, consumer-control, Media Center and system-control
// collection (also while Kestrum is in the background), a low-level
// keyboard hook that tells injected keys apart, and the thread that posts
// the presses. Made by the first export call, on the host's thread, whose
// message loop then delivers the input; ended by ShutdownDriver, as
// ReceiverLifecycle (plugins/plugin_common/receiver_lifecycle.h) drives it.
#include <memory>

struct HidRemoteSession;

class RawInputRemote {
 public:
  RawInputRemote();
  // Unregisters the raw input, removes the hook, ends the window, and lets
  // the presses still queued go out.
  ~RawInputRemote();
  RawInputRemote(const RawInputRemote&) = delete;
  RawInputRemote& operator=(const RawInputRemote&) = delete;

  // Before the destructor runs under the loader lock: the broadcasting
  // thread cannot end while it is held, so it is parked for good instead.
  void PrepareForLoaderLock();

  // True when the window exists and raw input is registered for it.
  bool Ready() const;
  // How many remote receivers are plugged in now.
  int ReceiversPresent() const;

 private:
  std::unique_ptr<HidRemoteSession> session_;
};

// Set by DllMain: the module that owns the window class and the hook.
void SetHidRemoteModule(void* module);
