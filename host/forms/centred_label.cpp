#include "host/forms/centred_label.h"

#include "host/forms/centring.h"
#include "host/forms/system_controls.h"

CentredLabel::CentredLabel(std::string name, Control* parent, HFONT font, COLORREF textColour, int top)
    : Window(std::move(name), ControlKind::Label, parent), font_(font), textColour_(textColour) {
  CreateWindowOfClass(L"TAutoAlignLabel", 0, WS_CHILD | WS_VISIBLE, 0, top, 0, 0);
  FitAndCentre();
}

void CentredLabel::SetCaption(const std::wstring& caption) {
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
  FitAndCentre();
  InvalidateRect(Handle(), nullptr, TRUE);
}

void CentredLabel::SetTop(int top) {
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&bounds), 2);
  SetWindowPos(Handle(), nullptr, bounds.left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int CentredLabel::Height() const {
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  return bounds.bottom - bounds.top;
}

void CentredLabel::FitAndCentre() {
  HDC dc = GetDC(Handle());
  HGDIOBJ previous = SelectObject(dc, font_);
  const std::wstring text = Caption();
  SIZE extent{};
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  SelectObject(dc, previous);
  ReleaseDC(Handle(), dc);

  RECT parentArea;
  GetClientRect(GetParent(Handle()), &parentArea);
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  MapWindowPoints(HWND_DESKTOP, GetParent(Handle()), reinterpret_cast<POINT*>(&bounds), 2);
  const int left = CentredLeft(parentArea.right, extent.cx);
  SetWindowPos(Handle(), nullptr, left, bounds.top, extent.cx, metrics.tmHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CentredLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT, without flicker
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Handle(), &paint);
      RECT area;
      GetClientRect(Handle(), &area);
      FillWithParentBackground(Handle(), dc, area);
      HGDIOBJ previous = SelectObject(dc, font_);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, textColour_);
      const std::wstring text = Caption();
      TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
      SelectObject(dc, previous);
      EndPaint(Handle(), &paint);
      return 0;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
