#include "host/menu/key_help_window.h"

#include <algorithm>

#include "host/base/shortened_waits.h"
#include "host/forms/dpi.h"
#include "host/forms/fonts.h"
#include "host/forms/paint_scopes.h"

namespace {

constexpr UINT_PTR kHideTimer = 1;
constexpr uint32_t kShownMs = 5000;
constexpr char kShownVariable[] = "KESTRUM_TEST_KEY_HELP_MS";
constexpr int kMargin96 = 20;
// The type starts as large as the menu's rows and shrinks, down to a size
// still readable from the sofa, until the list fits the display.
constexpr int kLargestPoints = 36;
constexpr int kSmallestPoints = 12;
constexpr int kDisplayPercent = 90;  // of the display's work area the list may take
const wchar_t kDash[] = L" \u2014 ";

int TextWidth(HDC dc, const std::wstring& text) {
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

}  // namespace

uint32_t KeyHelpWindow::ShownMs() { return ShortenedWaitMs(kShownVariable, kShownMs); }

KeyHelpWindow::KeyHelpWindow() : Window("KeyHelp", ControlKind::Other, nullptr) {
  CreateWindowOfClass(L"KestrumKeyHelp", WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, WS_POPUP, 0, 0, 100, 100);
}

void KeyHelpWindow::Show(const std::vector<KeyHelpLine>& lines, const std::wstring& emptyText, const Look& look,
                         const ScreenRect& workArea, HWND dpiSource) {
  lines_ = lines;
  emptyText_ = emptyText;
  look_ = look;
  SetCaption(lines_.empty() ? emptyText_ : KeyHelpText(lines_));
  LayOutFor(workArea, dpiSource);
  // SW_SHOWNA: shown on top without being activated, so the started program
  // keeps the focus and the keys.
  ShowWindow(Handle(), SW_SHOWNA);
  InvalidateRect(Handle(), nullptr, TRUE);
  SetTimer(Handle(), kHideTimer, ShownMs(), nullptr);
}

void KeyHelpWindow::Hide() {
  KillTimer(Handle(), kHideTimer);
  ShowWindow(Handle(), SW_HIDE);
}

void KeyHelpWindow::LayOutFor(const ScreenRect& work, HWND dpiSource) {
  const int roomWidth = work.Width() * kDisplayPercent / 100;
  const int roomHeight = work.Height() * kDisplayPercent / 100;
  const UINT dpi = dpiSource ? WindowDpi(dpiSource) : WindowDpi(Handle());
  margin_ = ScaleForDpi(kMargin96, dpi);

  const size_t lineCount = std::max<size_t>(lines_.size(), 1);
  int width = 0, height = 0;
  const WindowDc windowDc(Handle());
  const HDC dc = windowDc.get();
  for (int points = kLargestPoints; points >= kSmallestPoints; points -= 2) {
    font_.reset(MakeMenuFont(PointsAtDpi(points, dpi)));
    const SelectedObject selected(dc, font_.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    lineHeight_ = metrics.tmHeight;
    nameWidth_ = 0;
    int keysWidth = 0;
    for (const KeyHelpLine& line : lines_) {
      nameWidth_ = std::max(nameWidth_, TextWidth(dc, line.Button));
      keysWidth = std::max(keysWidth, TextWidth(dc, kDash + line.Keys));
    }
    if (lines_.empty()) keysWidth = TextWidth(dc, emptyText_);
    width = nameWidth_ + keysWidth + 2 * margin_;
    height = lineHeight_ * static_cast<int>(lineCount) + 2 * margin_;
    if (width <= roomWidth && height <= roomHeight) break;
  }
  // At the smallest type a list still too large is cut: long lines end in
  // an ellipsis, lines beyond the display are not drawn.
  width = std::min(width, roomWidth);
  height = std::min(height, roomHeight);
  const ScreenPoint corner = CentreOn(work, width, height);
  SetWindowPos(Handle(), HWND_TOPMOST, corner.x, corner.y, width, height, SWP_NOACTIVATE);
}

void KeyHelpWindow::Paint() {
  const PaintScope paint(Handle());
  const HDC dc = paint.get();
  RECT area = paint.ClientArea();
  const BrushHandle brush(CreateSolidBrush(look_.Background));
  FillRect(dc, &area, brush.get());
  DrawEdge(dc, &area, EDGE_RAISED, BF_RECT);
  const SelectedObject selected(dc, font_.get());
  SetBkMode(dc, TRANSPARENT);
  const int right = area.right - margin_;
  if (lines_.empty()) {
    RECT text{margin_, margin_, right, margin_ + lineHeight_};
    SetTextColor(dc, look_.Keys);
    DrawTextW(dc, emptyText_.c_str(), -1, &text, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
  for (size_t i = 0; i < lines_.size(); ++i) {
    const int top = margin_ + static_cast<int>(i) * lineHeight_;
    if (top + lineHeight_ > area.bottom - margin_ + 1) break;
    // The names stand right-aligned in a column of their own, the keys
    // after them, so every dash is in the same place.
    RECT name{margin_, top, std::min(margin_ + nameWidth_, right), top + lineHeight_};
    SetTextColor(dc, look_.Buttons);
    DrawTextW(dc, lines_[i].Button.c_str(), -1, &name, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX | DT_END_ELLIPSIS);
    RECT keys{name.right, top, right, top + lineHeight_};
    const std::wstring text = kDash + lines_[i].Keys;
    SetTextColor(dc, look_.Keys);
    DrawTextW(dc, text.c_str(), -1, &keys, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  }
}

LRESULT KeyHelpWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      if (wParam == kHideTimer) Hide();
      return 0;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
