#pragma once
// A page of a tab control. The page is a window of its own beside the tab
// control (not inside it), so that the notifications of its controls reach
// the form; its caption is also the text of its tab.
#include "host/forms/window.h"

class TabPage : public Page {
 public:
  // Adds tab number index to tabControl and covers that tab control's page
  // area, given at 96 DPI.
  TabPage(std::string name, Control* form, HWND tabControl, int index, Bounds96 pageArea);

  void SetCaption(const std::wstring& caption) override;

 private:
  HWND tabControl_;
  int index_;
};
