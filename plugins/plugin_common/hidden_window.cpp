#include "plugins/plugin_common/hidden_window.h"

HiddenWindow::HiddenWindow(const wchar_t* className, WNDPROC procedure, HINSTANCE module, void* receiver)
    : className_(className), module_(module) {
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = module;
  windowClass.lpszClassName = className;
  registered_ = RegisterClassW(&windowClass) != 0;
  if (!registered_) return;
  // Top-level, not message-only: raw input with RIDEV_INPUTSINK needs a
  // window that can be a target while another program has the keyboard.
  window_.reset(
      CreateWindowExW(WS_EX_TOOLWINDOW, className, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, module, receiver));
}

HiddenWindow::~HiddenWindow() {
  // The window's timers go with it.
  window_.reset();
  if (registered_) UnregisterClassW(className_, module_);
}

void* HiddenWindow::ReceiverOf(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    void* receiver = reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(receiver));
    return receiver;
  }
  return reinterpret_cast<void*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}
