#include "host/forms/window.h"

#include "host/application.h"

TWindow::~TWindow() {
  // The window may still send messages while it is destroyed; by then the
  // derived part of this object is gone, so cut the link first.
  if (Handle()) SetWindowLongPtrA(Handle(), GWLP_USERDATA, 0);
}

bool TWindow::CreateWindowOfClass(const char* className, DWORD exStyle, DWORD style, int x, int y,
                                  int width, int height, HBRUSH background) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA existing{};
  existing.cbSize = sizeof existing;
  if (!GetClassInfoExA(instance, className, &existing)) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    if (!RegisterClassExA(&windowClass)) return false;
  }
  HWND parent = Parent() ? Parent()->Handle() : nullptr;
  HWND hwnd = CreateWindowExA(exStyle, className, "", style, x, y, width, height, parent, nullptr, instance, this);
  return hwnd != nullptr;
}

LRESULT TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(message, wParam, lParam);
}

LRESULT TWindow::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(Handle(), message, wParam, lParam);
}

LRESULT CALLBACK TWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    auto* self = static_cast<TWindow*>(create->lpCreateParams);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->AttachHandle(hwnd);
  }
  auto* self = reinterpret_cast<TWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    self->DetachHandle();
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  bool answered = false;
  RunGuarded([&] {
    result = self->HandleMessage(message, wParam, lParam);
    answered = true;
  });
  return answered ? result : DefWindowProcA(hwnd, message, wParam, lParam);
}
