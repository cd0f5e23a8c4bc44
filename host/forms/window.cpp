/*
 * Connects each window to its object: CreateWindowOfClass passes this as the creation parameter,
 * WindowProc stores it in GWLP_USERDATA at WM_NCCREATE and clears it at WM_NCDESTROY, and messages
 * in between go to the object's HandleMessage. Page passes its controls' notifications to its
 * parent window and erases with its own brush.
 */
#include "host/forms/window.h"

#include "host/base/application.h"
#include "host/forms/dpi.h"

Window::~Window() {
  // The window may still send messages while it is destroyed; by then the
  // derived part of this object is gone, so cut the link first.
  if (Handle()) SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
}

bool Window::RegisterOnce(const wchar_t* className, HBRUSH background) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A class already registered in this module is reused as it is, so the background of the first
  // registration wins and later ones are ignored.
  if (GetClassInfoExW(instance, className, &existing)) return true;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = className;
  return RegisterClassExW(&windowClass) != 0;
}

bool Window::CreateWindowOfClass(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width,
                                 int height, HBRUSH background) {
  if (!RegisterOnce(className, background)) return false;
  HWND parent = Parent() ? Parent()->Handle() : nullptr;
  return CreateWindowExW(exStyle, className, L"", style, x, y, width, height, parent, nullptr,
                         GetModuleHandleW(nullptr), this) != nullptr;
}

bool Window::CreateChildWindow(const wchar_t* className, DWORD style, Bounds96 bounds, HBRUSH background,
                               DWORD exStyle) {
  // The 96-DPI bounds are stored before creation; only the created window's place is scaled to the
  // parent's DPI.
  SetBounds(bounds);
  const UINT dpi = WindowDpi(Parent() ? Parent()->Handle() : nullptr);
  return CreateWindowOfClass(className, exStyle, WS_CHILD | style, ScaleForDpi(bounds.Left, dpi),
                             ScaleForDpi(bounds.Top, dpi), ScaleForDpi(bounds.Width, dpi),
                             ScaleForDpi(bounds.Height, dpi), background);
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultHandling(message, wParam, lParam);
}

LRESULT Window::DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(Handle(), message, wParam, lParam);
}

LRESULT CALLBACK Window::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    auto* self = static_cast<Window*>(create->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->AttachHandle(hwnd);
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Messages before WM_NCCREATE, and any after WM_NCDESTROY or the destructor cleared the link,
  // find no object and go straight to DefWindowProcW.
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  // The object forgets its handle before the window is gone, so it never keeps a destroyed handle.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->DetachHandle();
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  LRESULT result = 0;
  bool answered = false;
  // When HandleMessage does not return normally, answered stays false and DefWindowProcW gives the
  // answer.
  RunGuarded([&] {
    result = self->HandleMessage(message, wParam, lParam);
    answered = true;
  });
  return answered ? result : DefWindowProcW(hwnd, message, wParam, lParam);
}

Page::Page(std::string name, ControlKind kind, Control* parent, Bounds96 bounds, HBRUSH background)
    : Window(std::move(name), kind, parent), background_(background ? background : GetSysColorBrush(COLOR_BTNFACE)) {
  // The class has no brush of its own: each page paints its own background.
  CreateChildWindow(L"KestrumPage", WS_CLIPSIBLINGS | WS_CLIPCHILDREN, bounds, nullptr, WS_EX_CONTROLPARENT);
}

void Page::SetBackground(HBRUSH background) {
  background_ = background ? background : GetSysColorBrush(COLOR_BTNFACE);
  InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT Page::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The controls on a page send their notifications to the page, their parent; passing them on
    // lets the form's procedure handle them, the colours of labels and buttons included.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
    case WM_HSCROLL:
    case WM_LBUTTONDOWN:  // a click on the page's background
      return SendMessageW(GetParent(Handle()), message, wParam, lParam);
    // The class is registered without a brush, so this fill gives each page its own colour;
    // returning 1 tells Windows the background is erased.
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(Handle(), &area);
      FillRect(reinterpret_cast<HDC>(wParam), &area, background_);
      return 1;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
