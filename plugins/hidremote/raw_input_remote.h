#pragma once
// One load's receiver: a hidden window of the plug-in that takes raw input
// from every keyboard, consumer-control, Media Center and system-control
// collection (also while Kestrum is in the background), its timer for the
// repeats of held buttons, and the thread that posts the presses. Made by
// the first export call, on the host's thread, whose message loop then
// delivers the input; ended by ShutdownDriver, as ReceiverLifecycle
// (plugins/plugin_common/receiver_lifecycle.h) drives it.
//
// No low-level keyboard hook: Windows would call it by a message to this
// thread for every key typed anywhere, so every key on the PC would wait
// while the host's thread is busy. Raw input already tells injected keys
// apart: Windows delivers them with no device.
#include <cstdint>
#include <memory>

#include "plugins/hidremote/receiver_count.h"

struct HidRemoteSession;

class RawInputRemote {
 public:
  RawInputRemote();
  // Unregisters the raw input, ends the window and its timer, and lets the
  // presses still queued go out.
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
  // What the Devices.ini files added at the start.
  UserDeviceFiles UserFiles() const;

  // The tests' seam (test_seam.h): the bytes of one WM_INPUT from a device
  // with that usage page.
  void TestInput(const uint8_t* bytes, uint32_t size, uint16_t page);

 private:
  std::unique_ptr<HidRemoteSession> session_;
};

// Set by DllMain: the module that owns the window class.
void SetHidRemoteModule(void* module);
