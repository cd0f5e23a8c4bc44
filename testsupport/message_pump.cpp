/*
 * Waits in slices of at most 20 ms, dispatching this thread's messages before each check of
 * done(). Window procedures therefore run while a test waits for their effects.
 */
#include "testsupport/message_pump.h"

#include <windows.h>

#include <algorithm>

namespace {
void DispatchWaiting() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
}  // namespace

bool PumpMessagesUntil(const std::function<bool()>& done, unsigned timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  for (;;) {
    DispatchWaiting();
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // With no handles, this wakes on new input or when the slice ends; e.g. 7 ms left gives a 7 ms
    // wait.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 20)),
                              QS_ALLINPUT);
  }
}

void PumpMessagesFor(unsigned periodMs) {
  PumpMessagesUntil([] { return false; }, periodMs);
}
