#pragma once
// A control with a window class of our own: the object is stored with its
// window at WM_NCCREATE, and the window procedure dispatches to
// HandleMessage. No exception leaves the window procedure: errors are shown
// in an error box, as the message loop does.
#include "host/forms/control.h"

class TWindow : public TControl {
 public:
  using TControl::TControl;
  ~TWindow() override;

 protected:
  // Registers className once (with this background brush) and creates the
  // window; WM_CREATE already reaches HandleMessage.
  bool CreateWindowOfClass(const char* className, DWORD exStyle, DWORD style, int x, int y, int width,
                           int height, HBRUSH background = nullptr);
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultHandling(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
