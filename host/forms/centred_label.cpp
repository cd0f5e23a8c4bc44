/*
 * FitAndCentreLine measures one line of text in a font and then sizes and horizontally centres a
 * label window in its parent, keeping its top. Its WiderThanParent choice decides whether a text
 * too wide is cut to the parent's width or overhangs equally on both sides. CentredLabel is a
 * wide-text label built on it: it refits whenever its caption or font changes and paints the
 * caption on the parent's background.
 */
#include "host/forms/centred_label.h"

#include <algorithm>

#include "host/forms/centring.h"
#include "host/forms/paint_scopes.h"
#include "host/forms/system_controls.h"

namespace {

RECT BoundsInParent(HWND window) {
  RECT bounds;
  GetWindowRect(window, &bounds);
  MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

}  // namespace

void FitAndCentreLine(HWND label, HFONT font, const std::wstring& text, WiderThanParent wider) {
  SIZE extent{};
  TEXTMETRICW metrics{};
  {
    const WindowDc dc(label);
    const SelectedObject selected(dc.get(), font);
    GetTextMetricsW(dc.get(), &metrics);
    GetTextExtentPoint32W(dc.get(), text.c_str(), static_cast<int>(text.size()), &extent);
  }
  RECT parentArea;
  GetClientRect(GetParent(label), &parentArea);
  // With TakeParentWidth, a 300-pixel text in a 200-pixel parent gets width 200; with
  // CutOnBothSides it keeps 300 and overhangs.
  const int width = wider == WiderThanParent::TakeParentWidth ? std::min<int>(extent.cx, parentArea.right) : extent.cx;
  // Only the horizontal position changes; the current top is read back in parent coordinates.
  SetWindowPos(label, nullptr, CentredLeft(parentArea.right, width), BoundsInParent(label).top, width, metrics.tmHeight,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

CentredLabel::CentredLabel(std::string name, Control* parent, HFONT font, COLORREF textColour, int top)
    : Window(std::move(name), ControlKind::Label, parent), font_(font), textColour_(textColour) {
  // Created at the requested top with zero size; the fit that follows gives its width, height and
  // left edge.
  CreateWindowOfClass(L"TAutoAlignLabel", 0, WS_CHILD | WS_VISIBLE, 0, top, 0, 0);
  FitAndCentre();
}

void CentredLabel::SetCaption(const std::wstring& caption) {
  // The caption is stored before refitting because FitAndCentre measures Caption().
  Control::SetCaption(caption);
  FitAndCentre();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void CentredLabel::SetTextColour(COLORREF colour) {
  textColour_ = colour;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void CentredLabel::SetFont(HFONT font) {
  font_ = font;
  // The text extent and line height depend on the font, so a new font needs a refit as well as a
  // repaint.
  FitAndCentre();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void CentredLabel::SetTop(int top) {
  // Moves the label vertically only, keeping the left edge that the last fit chose.
  SetWindowPos(Handle(), nullptr, BoundsInParent(Handle()).left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CentredLabel::Height() const {
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  return bounds.bottom - bounds.top;
}

// CutOnBothSides keeps the full text width, so a text wider than the parent is cut equally on both
// sides.
void CentredLabel::FitAndCentre() { FitAndCentreLine(Handle(), font_, Caption(), WiderThanParent::CutOnBothSides); }

LRESULT CentredLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT, without flicker
    case WM_PAINT: {
      const PaintScope paint(Handle());
      FillWithParentBackground(Handle(), paint.get(), paint.ClientArea());
      const SelectedObject selected(paint.get(), font_);
      // Transparent mode keeps TextOutW from covering the parent-coloured fill with its own
      // background.
      SetBkMode(paint.get(), TRANSPARENT);
      SetTextColor(paint.get(), textColour_);
      const std::wstring text = Caption();
      TextOutW(paint.get(), 0, 0, text.c_str(), static_cast<int>(text.size()));
      return 0;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
