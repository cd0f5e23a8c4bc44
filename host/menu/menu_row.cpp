/*
 * Windows for the menu's rows and for the position line below them, each painting itself wholly in
 * WM_PAINT from state it stores. A row's Place call stores its mode, font and rectangles, and Show
 * stores its name, icon, highlight and colours; both invalidate the window, so the next paint
 * draws from what was stored last. FitToWidth and DrawFittedText shorten text to a pixel width
 * measured in the given font, and both windows draw their text through them.
 */
#include "host/menu/menu_row.h"

#include "host/forms/centred_label.h"
#include "host/forms/paint_scopes.h"
#include "host/forms/system_controls.h"
#include "host/forms/text_painting.h"
#include "win32/handles.h"

namespace {

RECT ToRect(const PixelRect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

void FillWithColour(HDC dc, const RECT& area, COLORREF colour) {
  const BrushHandle brush(CreateSolidBrush(colour));
  FillRect(dc, &area, brush.get());
}

void DrawFittedText(HDC dc, HFONT font, const std::wstring& text, RECT area, COLORREF colour, UINT alignment) {
  // DT_NOPREFIX keeps an ampersand in a program's name as written instead of underlining the next
  // character.
  PaintText(dc, font, colour, FitToWidth(dc, font, text, area.right - area.left), area,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | alignment);
}

std::wstring FitToWidth(HDC dc, HFONT font, const std::wstring& text, int width) {
  // The font is selected into dc while FitWithEllipsis runs, so each candidate's extent is
  // measured in that font and not in whatever dc held before.
  const SelectedObject selected(dc, font);
  return FitWithEllipsis(text, width, [dc](const std::wstring& candidate) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, candidate.c_str(), static_cast<int>(candidate.size()), &extent);
    return static_cast<int32_t>(extent.cx);
  });
}

// The class name is the one tools and tests look the menu's rows up by.
MenuRow::MenuRow(std::string name, Control* parent) : Window(std::move(name), ControlKind::Label, parent) {
  // Created with no size; PlaceClassic or PlaceLarge gives it one before it is meant to be seen.
  CreateWindowOfClass(L"TAutoAlignLabel", 0, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0);
}

void MenuRow::PlaceClassic(HFONT font, int top) {
  large_ = false;
  font_ = font;
  // Only the top is meant here: the size is passed as zero without SWP_NOSIZE, so FitClassic has
  // to follow and give the row its width.
  SetWindowPos(Handle(), nullptr, 0, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE);
  FitClassic();
}

void MenuRow::FitClassic() {
  // A name wider than the menu takes the menu's width and ends with an
  // ellipsis, rather than hanging over both edges.
  FitAndCentreLine(Handle(), font_, Caption(), WiderThanParent::TakeParentWidth);
}

void MenuRow::PlaceLarge(HFONT font, const PixelRect& bounds, const PixelRect& icon, const PixelRect& text) {
  large_ = true;
  font_ = font;
  icon_ = icon;
  text_ = text;
  SetWindowPos(Handle(), nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void MenuRow::Show(const std::wstring& name, HICON icon, bool highlighted, const MenuColours& colours) {
  // Setting an unchanged caption is skipped, and in Classic the row is refitted only on a new
  // name, because its width follows the name while Large rows keep fixed rectangles.
  const bool renamed = Caption() != name;
  if (renamed) SetCaption(name);
  if (renamed && !large_) FitClassic();
  iconShown_ = icon;
  highlighted_ = highlighted;
  colours_ = colours;
  // Always repainted, since highlight, colours or icon may have changed even when the name did
  // not.
  InvalidateRect(Handle(), nullptr, TRUE);
}

int MenuRow::Height() const {
  // Read from the window's screen rectangle, so it is the height last given by PlaceClassic or
  // PlaceLarge.
  RECT bounds;
  GetWindowRect(Handle(), &bounds);
  return bounds.bottom - bounds.top;
}

void MenuRow::Paint() {
  const PaintScope paint(Handle());
  const HDC dc = paint.get();
  const RECT& area = paint.ClientArea();
  const std::wstring name = Caption();
  if (!large_) {
    // Classic rows lie on the menu's own background, so only the text colour tells the highlighted
    // row apart.
    FillWithParentBackground(Handle(), dc, area);
    DrawFittedText(dc, font_, name, area, highlighted_ ? colours_.active : colours_.passive, DT_CENTER);
  } else {
    // Large: a highlighted row is a bar in the active colour with its name in the background
    // colour; any other row has the background colour and a passive name.
    FillWithColour(dc, area, highlighted_ ? colours_.active : colours_.background);
    if (iconShown_) {
      DrawIconEx(dc, icon_.left, icon_.top, iconShown_, icon_.Width(), icon_.Height(), 0, nullptr, DI_NORMAL);
    }
    DrawFittedText(dc, font_, name, ToRect(text_), highlighted_ ? colours_.background : colours_.passive, DT_LEFT);
  }
}

LRESULT MenuRow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT, without flicker
    case WM_PAINT:
      Paint();
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}

MenuPositionLine::MenuPositionLine(std::string name, Control* parent)
    : Window(std::move(name), ControlKind::Label, parent) {
  // Its own window class, separate from the rows'.
  CreateWindowOfClass(L"KestrumMenuPosition", 0, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0);
}

void MenuPositionLine::Place(HFONT font, const PixelRect& bounds) {
  font_ = font;
  SetWindowPos(Handle(), nullptr, bounds.left, bounds.top, bounds.Width(), bounds.Height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(Handle(), nullptr, TRUE);
}

void MenuPositionLine::Show(const std::wstring& line, COLORREF colour, COLORREF background) {
  if (Caption() != line) SetCaption(line);
  colour_ = colour;
  background_ = background;
  InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT MenuPositionLine::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // As with the rows, WM_PAINT fills the whole area itself.
      return 1;
    case WM_PAINT: {
      const PaintScope paint(Handle());
      FillWithColour(paint.get(), paint.ClientArea(), background_);
      DrawFittedText(paint.get(), font_, Caption(), paint.ClientArea(), colour_, DT_CENTER);
      return 0;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
