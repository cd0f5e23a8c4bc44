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

#include "win32/handles.h"

class BroadcastThread {
 public:
  // Starts the thread; Running() tells whether that worked.
  explicit BroadcastThread(UINT duMessageId);
  // Stops the thread after every press handed over so far is posted.
  ~BroadcastThread();
  BroadcastThread(const BroadcastThread&) = delete;
  BroadcastThread& operator=(const BroadcastThread&) = delete;

  bool Running() const { return static_cast<bool>(thread_); }
  // Hands one button event over (lParam: its PressPhase, or 0); false when
  // the thread cannot take it.
  bool Post(int32_t code, int32_t lParam = 0);
  // Sends one button event out: through the thread, or, where it cannot
  // take it (it did not start, or its queue is full), from the calling
  // thread, so that no press is lost. Nothing without a message id.
  void Announce(int32_t code, int32_t lParam);
  // For DllMain, which runs under the loader lock: a thread cannot end while
  // it is held. Parks the thread in a wait that never ends, outside this
  // module's code, and returns once it is there; the module may then go.
  // The thread and its handles stay until the process ends.
  void Abandon();

 private:
  static DWORD WINAPI Run(void* self);
  void Loop();

  UINT duMessageId_;
  EventHandle queueReady_;  // set once the thread's message queue exists
  EventHandle parked_;      // set by the thread as it parks for good
  EventHandle never_;       // never set: the parked thread waits on it
  ThreadHandle thread_;
  DWORD threadId_ = 0;
  bool abandoned_ = false;
};
