/*
 * Paints its caption right-aligned on one line over the parent's background, in the underlined
 * font while hovered and the plain one otherwise, and opens the address through the shell on a
 * left button release. Each setter stores its value and invalidates the window for the next
 * WM_PAINT.
 */
#include "host/forms/link_label.h"

#include <shellapi.h>

#include "host/forms/paint_scopes.h"
#include "host/forms/system_controls.h"
#include "host/forms/text_painting.h"

LinkLabel::LinkLabel(std::string name, Control* parent, Bounds96 bounds, std::wstring address)
    : Window(std::move(name), ControlKind::Label, parent), address_(std::move(address)) {
  CreateChildWindow(L"KestrumLink", WS_VISIBLE, bounds);
  // The cursor is set on the class, so every window of this class shows the hand, not the arrow
  // the class was registered with.
  SetClassLongPtrW(Handle(), GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorW(nullptr, IDC_HAND)));
}

void LinkLabel::SetCaption(const std::wstring& caption) {
  Window::SetCaption(caption);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void LinkLabel::SetFonts(HFONT plain, HFONT underlined) {
  plain_ = plain;
  underlined_ = underlined;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void LinkLabel::SetTextColour(COLORREF colour) {
  textColour_ = colour;
  InvalidateRect(Handle(), nullptr, TRUE);
}

void LinkLabel::Paint() {
  const PaintScope paint(Handle());
  FillWithParentBackground(Handle(), paint.get(), paint.ClientArea());
  PaintText(paint.get(), hovered_ ? underlined_ : plain_, textColour_, Caption(), paint.ClientArea(),
            DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
}

LRESULT LinkLabel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      if (!hovered_) {
        hovered_ = true;
        // Only the first move asks for WM_MOUSELEAVE; clearing hovered_ on the leave lets the next
        // move ask again.
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        TrackMouseEvent(&track);
        InvalidateRect(Handle(), nullptr, TRUE);
      }
      return 0;
    case WM_MOUSELEAVE:
      hovered_ = false;
      InvalidateRect(Handle(), nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP:
      ShellExecuteW(Handle(), L"open", address_.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
      return 0;
    // Paint fills the whole client area itself, so erasing is skipped.
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
