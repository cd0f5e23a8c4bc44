#include "plugins/plugin_common/broadcast_thread.h"

#include <initializer_list>

namespace {
// The thread's own messages; WM_QUIT ends it.
constexpr UINT kPressMessage = WM_APP;  // wParam: the press's code, lParam: its phase
constexpr UINT kParkMessage = WM_APP + 1;
}  // namespace

BroadcastThread::BroadcastThread(UINT duMessageId)
    : duMessageId_(duMessageId),
      queueReady_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      parked_(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      never_(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
  if (!queueReady_ || !parked_ || !never_) return;
  thread_.reset(CreateThread(nullptr, 0, Run, this, 0, &threadId_));
  // A thread message can only be posted once the thread has its queue.
  if (thread_) WaitForSingleObject(queueReady_.get(), INFINITE);
}

BroadcastThread::~BroadcastThread() {
  if (abandoned_) {
    // The parked thread waits on never_ for as long as the process lives.
    for (EventHandle* kept : {&queueReady_, &parked_, &never_, &thread_}) kept->release();
    return;
  }
  // Queued behind the presses handed over before it, so those go out first.
  if (thread_ && PostThreadMessageA(threadId_, WM_QUIT, 0, 0)) WaitForSingleObject(thread_.get(), INFINITE);
}

bool BroadcastThread::Post(int32_t code, int32_t lParam) {
  return thread_ && !abandoned_ &&
         PostThreadMessageA(threadId_, kPressMessage, static_cast<WPARAM>(static_cast<INT_PTR>(code)), lParam);
}

void BroadcastThread::Announce(int32_t code, int32_t lParam) {
  if (duMessageId_ == 0 || Post(code, lParam)) return;
  PostMessageA(HWND_BROADCAST, duMessageId_, static_cast<WPARAM>(static_cast<INT_PTR>(code)), lParam);
}

void BroadcastThread::Abandon() {
  if (!thread_ || abandoned_) return;
  abandoned_ = true;
  if (PostThreadMessageA(threadId_, kParkMessage, 0, 0)) WaitForSingleObject(parked_.get(), INFINITE);
}

DWORD WINAPI BroadcastThread::Run(void* self) {
  static_cast<BroadcastThread*>(self)->Loop();
  return 0;
}

void BroadcastThread::Loop() {
  MSG msg;
  PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
  SetEvent(queueReady_.get());
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == kPressMessage) {
      PostMessageA(HWND_BROADCAST, duMessageId_, msg.wParam, msg.lParam);
    } else if (msg.message == kParkMessage) {
      // Signals and starts waiting in one call, so that no instruction of
      // this module runs after Abandon has returned.
      SignalObjectAndWait(parked_.get(), never_.get(), INFINITE, FALSE);
    }
  }
}
