#pragma once
// A hidden top-level window of a plug-in's own class, for what comes to a
// window on the host's thread: socket notifications, raw input, timers.
// The class lives as long as the window: its procedure is in the plug-in,
// which may be unloaded afterwards.
#include <windows.h>

#include "win32/handles.h"

class HiddenWindow {
 public:
  // Registers className with procedure and makes the window; receiver is
  // what the procedure gets back from ReceiverOf. On failure the object
  // is empty.
  HiddenWindow(const wchar_t* className, WNDPROC procedure, HINSTANCE module, void* receiver);
  // The window first, then its class.
  ~HiddenWindow();
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;

  HWND get() const { return window_.get(); }
  explicit operator bool() const { return static_cast<bool>(window_); }

  // For the window procedure, at every message: the receiver given to the
  // window (kept from WM_NCCREATE on), or null before it.
  static void* ReceiverOf(HWND window, UINT message, LPARAM lParam);

 private:
  const wchar_t* className_;
  HINSTANCE module_;
  bool registered_ = false;
  WindowHandle window_;
};
