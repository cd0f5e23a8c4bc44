/*
 * Shows a short text in a borderless, topmost window that never takes activation and hides itself
 * after six seconds. Show stores the colours and work area, puts the text in the window's caption
 * and calls Layout for the DPI of the target display before showing, so the window appears already
 * sized. Layout measures the wrapped caption with the font for that DPI to get the height, and
 * Paint draws the same caption inside the same margin. WM_DPICHANGED calls Layout again at the
 * system's suggested corner.
 */
#include "host/menu/notice_window.h"

#include "host/forms/dpi.h"
#include "host/forms/fonts.h"
#include "host/forms/paint_scopes.h"
#include "host/forms/text_painting.h"

namespace {

// Sizes at 96 DPI; Layout and Paint scale them with ScaleForDpi for the DPI in force.
constexpr int kWidth96 = 480;
constexpr int kMargin96 = 16;
constexpr UINT_PTR kHideTimer = 1;
// A second Show before this runs out restarts it, because SetTimer with the same id replaces the
// running timer.
constexpr UINT kShownMs = 6000;
constexpr int kPoints = 20;

}  // namespace

NoticeWindow::NoticeWindow() : Window("Notice", ControlKind::Other, nullptr) {
  // The starting size, 480 by 120, only lasts until Show's Layout sets the real size.
  CreateWindowOfClass(L"KestrumNotice", WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, WS_POPUP, 0, 0, kWidth96,
                      kWidth96 / 4);
}

void NoticeWindow::Show(const std::wstring& text, COLORREF textColour, COLORREF background,
                        const ScreenRect& workArea) {
  textColour_ = textColour;
  background_ = background;
  workArea_ = workArea;
  SetCaption(text);
  // The DPI of the display it goes to, not of the one it stands on now.
  const RECT area{workArea.left, workArea.top, workArea.right, workArea.bottom};
  Layout(MonitorDpi(MonitorFromRect(&area, MONITOR_DEFAULTTONEAREST)), nullptr);
  ShowWindow(Handle(), SW_SHOWNOACTIVATE);
  SetTimer(Handle(), kHideTimer, kShownMs, nullptr);
}

void NoticeWindow::Layout(UINT dpi, const ScreenPoint* corner) {
  font_.reset(MakeMenuFont(PointsAtDpi(kPoints, dpi)));
  const int width = ScaleForDpi(kWidth96, dpi);
  const int margin = ScaleForDpi(kMargin96, dpi);
  const std::wstring text = Caption();
  // As high as the wrapped text needs.
  RECT textArea{0, 0, width - 2 * margin, 0};
  // DT_CALCRECT only measures, pushing bottom down to the wrapped text's height at 448 wide for 96
  // DPI; without a DC the height stays 0 and the window is just the two margins high.
  if (const WindowDc dc(Handle()); dc) {
    const SelectedObject selected(dc.get(), font_.get());
    DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  }
  const int height = textArea.bottom + 2 * margin;
  // A corner from WM_DPICHANGED keeps the place the system chose; otherwise the window is centred
  // on the stored work area.
  const ScreenPoint at = corner ? *corner : CentreOn(workArea_, width, height);
  SetWindowPos(Handle(), HWND_TOPMOST, at.x, at.y, width, height, SWP_NOACTIVATE);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void NoticeWindow::Paint() {
  const PaintScope paint(Handle());
  const HDC dc = paint.get();
  RECT area = paint.ClientArea();
  const BrushHandle brush(CreateSolidBrush(background_));
  FillRect(dc, &area, brush.get());
  DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
  // The same margin Layout used, so the text wraps exactly as it was measured.
  const int margin = ScaleForDpi(kMargin96, WindowDpi(Handle()));
  InflateRect(&area, -margin, -margin);
  PaintText(dc, font_.get(), textColour_, Caption(), area, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
}

LRESULT NoticeWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      // Only its own timer hides it, and killing it stops it firing again.
      if (wParam == kHideTimer) {
        KillTimer(Handle(), kHideTimer);
        ShowWindow(Handle(), SW_HIDE);
      }
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_DPICHANGED: {
      // Now on a display of another scale: the type and size for it, where
      // the system suggests.
      const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
      const ScreenPoint corner{suggested.left, suggested.top};
      Layout(HIWORD(wParam), &corner);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(font_.get());
    case WM_ERASEBKGND:
      // Paint fills the whole client area itself, so no separate erase is needed.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
