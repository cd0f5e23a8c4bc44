#pragma once
// A text that opens an address through the shell when clicked, underlined
// while the mouse is over it.
#include "host/forms/window.h"
#include "win32/handles.h"

class LinkLabel : public Window {
 public:
  LinkLabel(std::string name, Control* parent, Bounds96 bounds, std::wstring address);

  void SetCaption(const std::wstring& caption) override;
  void SetFonts(HFONT plain, HFONT underlined);
  void SetTextColour(COLORREF colour);
  bool Hovered() const { return hovered_; }

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();

  std::wstring address_;
  HFONT plain_ = nullptr;
  HFONT underlined_ = nullptr;
  bool hovered_ = false;
  COLORREF textColour_ = RGB(0x00, 0x4E, 0xB8);  // the usual link blue
};
