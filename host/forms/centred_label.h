#pragma once
// A text label that fits its size to its text and re-centres itself
// horizontally in its parent whenever the text changes. A text wider than the
// parent gets a negative left edge and is cut equally on both sides.
#include "host/forms/window.h"

// What a one-line label does with a text wider than its parent.
enum class WiderThanParent {
  CutOnBothSides,   // keeps the text's width, at a negative left edge
  TakeParentWidth,  // as wide as the parent; the label's painting shortens the text
};

// Sizes label to one line of text in font (the text's width, the font's line
// height) and centres it across its parent, keeping its top.
void FitAndCentreLine(HWND label, HFONT font, const std::wstring& text, WiderThanParent wider);

class CentredLabel : public Window {
 public:
  // The window class name is what tests and tools look the rows up by.
  CentredLabel(std::string name, Control* parent, HFONT font, COLORREF textColour, int top = 0);

  void SetCaption(const std::wstring& caption) override;
  void SetTextColour(COLORREF colour);
  void SetFont(HFONT font);
  void SetTop(int top);
  int Height() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FitAndCentre();

  HFONT font_;
  COLORREF textColour_;
};
