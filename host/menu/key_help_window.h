#pragma once
// The list of a started program's keys, over that program: which remote
// button sends what, in large type and the menu's colours. It never takes the
// foreground, so the program keeps the keyboard focus and the keys replayed
// meanwhile; it goes by itself after a few seconds. Its text, the lines one
// a line, is also the window's text.
#include <cstdint>
#include <string>
#include <vector>

#include "host/forms/window.h"
#include "host/menu/key_help.h"
#include "host/menu/menu_display.h"
#include "win32/handles.h"

class KeyHelpWindow : public Window {
 public:
  struct Look {
    COLORREF Buttons;     // the buttons' names: the menu's active colour
    COLORREF Keys;        // their keys: the menu's passive colour
    COLORREF Background;  // the menu's background
  };
  // How long the list stays: 5 seconds; the tests shorten it with the
  // environment variable KESTRUM_TEST_KEY_HELP_MS.
  static uint32_t ShownMs();

  KeyHelpWindow();
  // Shows lines (or, when there are none, emptyText) in the middle of the
  // work area of the menu's display, on top of everything, for ShownMs from
  // now; sized for the DPI of dpiSource.
  void Show(const std::vector<KeyHelpLine>& lines, const std::wstring& emptyText, const Look& look,
            const ScreenRect& workArea, HWND dpiSource);
  void Hide();
  bool Shown() const { return IsWindowVisible(Handle()) != FALSE; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void LayOutFor(const ScreenRect& work, HWND dpiSource);
  void Paint();

  std::vector<KeyHelpLine> lines_;
  std::wstring emptyText_;
  Look look_{};
  FontHandle font_;
  int margin_ = 0;
  int lineHeight_ = 0;
  int nameWidth_ = 0;  // the widest button name: the keys start after it
};
