/*
 * Paints a scaled-down display and places the menu on it with the same LargeMenuFrame the real
 * menu uses. It then draws two sample rows and the position line inside the menu in the chosen
 * colours.
 */
#include "host/settings_ui/menu_miniature.h"

#include "win32/handles.h"

namespace {

// The part of the miniature display that is no menu.
constexpr COLORREF kDisplayColour = RGB(0x40, 0x40, 0x40);

}  // namespace

void PaintMenuMiniature(HDC dc, const RECT& area, MenuSize size, const MenuColours& colours,
                        const MiniatureTexts& texts) {
  FillWithColour(dc, area, kDisplayColour);
  const ScreenRect display{area.left, area.top, area.right, area.bottom};
  // The miniature stands in for both display areas LargeMenuFrame takes, so the frame is computed
  // within the painted area.
  const ScreenRect frame = LargeMenuFrame(size, display, display);
  const RECT menu{frame.left, frame.top, frame.right, frame.bottom};
  FillWithColour(dc, menu, colours.background);

  // Rows a fifth of the menu's height, as the menu's own are of a display.
  const int height = menu.bottom - menu.top;
  // For a menu 100 pixels high, rows are 20, the margin is 6, the row font is 12 and the small
  // font 8 pixels high.
  const int rowHeight = height / 5;
  const int margin = rowHeight / 3;
  const FontHandle font(CreateFontW(-(rowHeight * 3 / 5), 0, 0, 0, FW_SEMIBOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Segoe UI"));
  const FontHandle small(CreateFontW(-(rowHeight * 2 / 5), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, L"Segoe UI"));
  const HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
  const auto row = [&](int index, const std::wstring& name, bool highlighted) {
    const RECT bar{menu.left + margin, menu.top + margin + index * rowHeight, menu.right - margin,
                   menu.top + margin + (index + 1) * rowHeight};
    if (highlighted) FillWithColour(dc, bar, colours.active);
    const int iconSize = rowHeight * 3 / 4;
    // In a 20-pixel row the icon is 15 and the inset 2, and the name starts past two insets and
    // the icon: 19 pixels into the bar.
    const int inset = (rowHeight - iconSize) / 2;
    DrawIconEx(dc, bar.left + inset, bar.top + inset, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
    const RECT text{bar.left + 2 * inset + iconSize, bar.top, bar.right - inset, bar.bottom};
    // On the highlighted bar the name takes the background colour, so it stands out against the
    // active fill.
    DrawFittedText(dc, font.get(), name, text, highlighted ? colours.background : colours.passive, DT_LEFT);
  };
  row(0, texts.active, true);
  row(1, texts.passive, false);
  const RECT position{menu.left + margin, menu.bottom - margin - rowHeight, menu.right - margin, menu.bottom - margin};
  DrawFittedText(dc, small.get(), texts.position, position, colours.passive, DT_CENTER);
}
