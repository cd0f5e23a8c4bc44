#pragma once
// A control with a window class of our own: the object is stored with its
// window at WM_NCCREATE, and the window procedure dispatches to
// HandleMessage. No exception leaves the window procedure: errors are shown
// in an error box, as the message loop does.
#include "host/forms/control.h"

class Window : public Control {
 public:
  using Control::Control;
  ~Window() override;

 protected:
  // Registers className once (with this background brush) and creates a
  // top-level window at these screen pixels; WM_CREATE already reaches
  // HandleMessage.
  bool CreateWindowOfClass(const wchar_t* className, DWORD exStyle, DWORD style, int x, int y, int width, int height,
                           HBRUSH background = nullptr);
  // The same for a child window, placed at bounds scaled to the parent's DPI.
  bool CreateChildWindow(const wchar_t* className, DWORD style, Bounds96 bounds, HBRUSH background = nullptr,
                         DWORD exStyle = 0);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static bool RegisterOnce(const wchar_t* className, HBRUSH background);
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

// A page of a form (a tab page, a panel): a plain window that hands the
// notifications of the controls on it to the form, so that one window
// procedure handles every control of the form.
class Page : public Window {
 public:
  // background is not owned; null is the dialog colour.
  Page(std::string name, ControlKind kind, Control* parent, Bounds96 bounds, HBRUSH background = nullptr);
  // background is not owned; null is the dialog colour.
  void SetBackground(HBRUSH background);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HBRUSH background_;
};
