/*
 * A label whose size follows its caption: it measures the text in its font, takes the text's width
 * and one line's height, and centres itself horizontally in the parent's client area. It paints
 * itself on the parent's static-control background. The constructor creates the window and then
 * fits it. SetCaption refits and repaints, SetTextColour only repaints, and SetTop moves the label
 * without resizing it.
 */
#include "host/forms/auto_align_label.h"

#include "host/menu_model.h"

TAutoAlignLabel::TAutoAlignLabel(std::string name, TControl* parent, HFONT font, COLORREF textColour)
    : TWindow(std::move(name), TControlKind::Label, parent), font_(font), textColour_(textColour) {
  CreateWindowOfClass("TAutoAlignLabel", 0, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0);
  // The window is created with zero size, so this first fit gives it its real size and position.
  FitAndCentre();
}

void TAutoAlignLabel::SetCaption(const std::string& caption) {
  // The caption is stored first because FitAndCentre measures Caption().
  TControl::SetCaption(caption);
  FitAndCentre();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TAutoAlignLabel::SetTextColour(COLORREF colour) {
  textColour_ = colour;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void TAutoAlignLabel::SetTop(int top) {
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  // GetWindowRect gives screen coordinates, but SetWindowPos on a child takes the parent's client
  // coordinates, so both corners are mapped before the current left edge is reused.
  MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&bounds), 2);
  SetWindowPos(Handle(), nullptr, bounds.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TAutoAlignLabel::Height() const {
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  return bounds.bottom - bounds.top;
}

void TAutoAlignLabel::FitAndCentre() {
  HDC dc = GetDC(Handle());
  // The label's own font is selected so that the measurement matches what WM_PAINT draws; the
  // previous object is put back before the DC is released.
  HGDIOBJ previous = SelectObject(dc, font_);
  const std::string text = Caption();
  SIZE extent{};
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(Handle(), dc);

  RECT parentArea;
  GetClientRect(GetParent(Handle()), &parentArea);
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&bounds), 2);
  const int left = TMenuModel::CentredLeft(parentArea.right, extent.cx);
  // The height is one line of the font (tmHeight) whatever the text, so an empty caption still
  // keeps a line's height while its width becomes 0.
  SetWindowPos(Handle(), nullptr, left, bounds.top, extent.cx, metrics.tmHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT TAutoAlignLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT, without flicker
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Handle(), &paint);
      RECT area;
      GetClientRect(Handle(), &area);
      // The label's background is its parent's.
      auto background = reinterpret_cast<HBRUSH>(SendMessageA(GetParent(Handle()), WM_CTLCOLORSTATIC,
                                                              reinterpret_cast<WPARAM>(dc),
                                                              reinterpret_cast<LPARAM>(Handle())));
      FillRect(dc, &area, background ? background : GetSysColorBrush(COLOR_BTNFACE));
      HGDIOBJ previous = SelectObject(dc, font_);
      // Transparent mode keeps TextOut from painting its own background over the fill.
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, textColour_);
      const std::string text = Caption();
      TextOutA(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
      SelectObject(dc, previous);
      EndPaint(Handle(), &paint);
      return 0;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
