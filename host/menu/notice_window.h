#pragma once
// A short notice in the on-screen menu's look: a borderless, always-on-top
// window in the middle of the menu's display, the menu's colours and type face. It
// never takes the foreground (the program the user works keeps it) and goes
// by itself after a few seconds. Its text is also the window's text.
#include <string>

#include "host/forms/window.h"
#include "host/menu/menu_display.h"
#include "win32/handles.h"

class NoticeWindow : public Window {
 public:
  NoticeWindow();
  // Centred on the work area of the display the menu would show on, its
  // type and size for that display's DPI.
  void Show(const std::wstring& text, COLORREF textColour, COLORREF background, const ScreenRect& workArea);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
  // The type and size for dpi, the text wrapped to the width; the window's
  // top left corner at left, top, or centred on the work area when null.
  void Layout(UINT dpi, const ScreenPoint* corner);

  FontHandle font_;
  COLORREF textColour_ = 0;
  COLORREF background_ = 0;
  ScreenRect workArea_{};
};
