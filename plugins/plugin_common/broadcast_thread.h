#pragma once
// Posts the presses' "DU_Message" broadcasts from a thread of the plug-in's
// own, in the order of the presses.
//
// A plug-in that receives through a hidden window (socket notifications,
// raw input) does so on the host's GUI thread, which is also the thread
// that takes the host's copy of each broadcast from its queue.
// Posting to HWND_BROADCAST visits every top-level window on the desktop, one
// call into the window manager per window; done on the host's thread, the
// host would see its copy only when the last window had been visited. From
// this thread, the host takes its copy while the rest are still being posted.
#include <windows.h>

#include <cstdint>

class BroadcastThread {
 public:
  // Starts the thread; Running() tells whether that worked.
  explicit BroadcastThread(UINT duMessageId);
  // Stops the thread after every press handed over so far is posted.
  ~BroadcastThread();
  BroadcastThread(const BroadcastThread&) = delete;
  BroadcastThread& operator=(const BroadcastThread&) = delete;

  bool Running() const { return thread_ != nullptr; }
  // Hands one button event over (lParam: its PressPhase, or 0); false when
  // the thread cannot take it.
  bool Post(int32_t code, int32_t lParam = 0);
  // For DllMain, which runs under the loader lock: a thread cannot end while
  // it is held. Parks the thread in a wait that never ends, outside this
  // module's code, and returns once it is there; the module may then go.
  // The thread and its two handles stay until the process ends.
  void Abandon();

 private:
  static DWORD WINAPI Run(void* self);
  void Loop();

  UINT duMessageId_;
  HANDLE queueReady_ = nullptr;  // set once the thread's message queue exists
  HANDLE parked_ = nullptr;      // set by the thread as it parks for good
  HANDLE never_ = nullptr;       // never set: the parked thread waits on it
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  bool abandoned_ = false;
};
