#pragma once
// A text label that fits its size to its text and re-centres itself
// horizontally in its parent whenever the text changes. A text wider than the
// parent gets a negative left edge and is cut equally on both sides.
#include "host/forms/window.h"
#include "host/win_handles.h"

class TAutoAlignLabel : public TWindow {
 public:
  TAutoAlignLabel(std::string name, TControl* parent, HFONT font, COLORREF textColour);

  void SetCaption(const std::string& caption) override;
  void SetTextColour(COLORREF colour);
  void SetTop(int top);
  int Height() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FitAndCentre();

  HFONT font_;
  COLORREF textColour_;
};
