#pragma once
// A list of lines, each with a tick box: an owner-drawn system list box whose
// item data is the tick. A click on the box or the space bar flips the tick
// of the selected line; changing a tick from code reports nothing.
#include <functional>
#include <string>

#include "host/forms/control.h"

class CheckListBox : public Control {
 public:
  CheckListBox(std::string name, Control* parent, Bounds96 bounds, int id);
  ~CheckListBox() override;

  // The user flipped the tick of line index.
  std::function<void(int index)> OnClickCheck;

  int Count() const;
  int Add(const std::wstring& text, bool checked);
  void Clear();
  void Remove(int index);
  std::wstring Text(int index) const;
  void SetText(int index, const std::wstring& text);
  bool Checked(int index) const;
  void SetChecked(int index, bool checked);
  int Selected() const;  // -1 when none
  void Select(int index);

  // Called by the parent for WM_DRAWITEM and WM_MEASUREITEM of this control.
  void Draw(const DRAWITEMSTRUCT& item) const;
  // Line height and tick box for a window at dpi.
  void SetDpi(UINT dpi);

 private:
  static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
  void FlipCheck(int index);
  int BoxWidth() const;

  UINT dpi_ = 96;
};
