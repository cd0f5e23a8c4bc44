#pragma once
// Scopes for the device contexts a window draws or measures with. Each gives
// back what it took when it ends, on every way out: a DC from BeginPaint that
// is never ended leaves the window invalid (WM_PAINT comes again and again),
// a DC from GetDC that is never released is lost to the system's small cache
// of common DCs, and a GDI object still selected into a DC when its owner
// deletes it is not deleted.
#include <windows.h>

// WM_PAINT's DC: BeginPaint, and EndPaint when the scope ends.
class PaintScope {
 public:
  explicit PaintScope(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {
    GetClientRect(window, &clientArea_);
  }
  ~PaintScope() { EndPaint(window_, &paint_); }
  PaintScope(const PaintScope&) = delete;
  PaintScope& operator=(const PaintScope&) = delete;

  HDC get() const { return dc_; }
  // The whole client area, which the window's paint covers.
  const RECT& ClientArea() const { return clientArea_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
  HDC dc_;
  RECT clientArea_{};
};

// A window's common DC (the screen's for no window), to measure text with:
// GetDC, and ReleaseDC when the scope ends. Null when GetDC fails.
class WindowDc {
 public:
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  HDC get() const { return dc_; }
  explicit operator bool() const { return dc_ != nullptr; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a DC, and what was selected before put back when
// the scope ends. The scope must end before the object is deleted: declare
// the object's owner first.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() {
    if (previous_) SelectObject(dc_, previous_);
  }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};
