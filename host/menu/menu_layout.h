#pragma once
// How big the on-screen menu is and how its rows are laid out, apart from
// any window. Classic is the small box of earlier versions; Large and Full
// screen are made to be read from a sofa: rows as many as the height holds,
// each with the program's icon and its name, and a line that says where the
// highlight stands ("3 of 12").
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/menu/menu_display.h"

// The stored choice ("MenuSize" in [Others]).
enum class MenuSize : int32_t { Classic = 0, Large = 1, FullScreen = 2 };
inline constexpr char kMenuSizeKey[] = "MenuSize";

// A file without the key, or with a value no version wrote, is Classic: an
// update leaves everybody's menu as it was.
MenuSize MenuSizeOfStored(std::optional<int32_t> stored);

// The Classic window at 96 DPI.
inline constexpr int32_t kClassicWidth96 = 362;
inline constexpr int32_t kClassicHeight96 = 296;

// Where the Large and Full screen window stands on its display: Large is
// centred on the work area, half its width and two thirds of its height;
// Full screen is the whole display, taskbar included.
ScreenRect LargeMenuFrame(MenuSize size, const ScreenRect& work, const ScreenRect& display);

struct PixelRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const PixelRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

// The rows of a Large or Full screen menu in its client area, in pixels.
struct LargeMenuLayout {
  int32_t typeHeight = 0;      // the names' character height (a font's em)
  int32_t positionHeight = 0;  // the same for the position line
  int32_t iconSize = 0;
  int32_t rowsThatFit = 0;      // rows the height holds, whatever the count of entries
  std::vector<PixelRect> rows;  // top to bottom, one per row shown
  PixelRect icon;               // where the icon stands in a row, relative to the row
  PixelRect text;               // where the name stands in a row, relative to the row
  PixelRect positionLine;       // below the rows
};

// width x height: the client area; dpi: its display's; entries: how many
// the menu holds. Type is never smaller than the Classic rows' (40 points)
// and grows with the window, so the rows stay in proportion on a large
// display; at least one row shows when there is an entry.
LargeMenuLayout LayOutLargeMenu(int32_t width, int32_t height, uint32_t dpi, int32_t entries);

// "3 of 12": pattern with "%1" replaced by the highlighted entry's number
// (from 1) and "%2" by the number of entries; nothing else in it is
// special, so a translated pattern is never a format.
std::wstring PositionLine(const std::wstring& pattern, int32_t selectedEntry, int32_t entries);

// A name that fits width as it is, or its longest beginning that fits with
// an ellipsis after it; just the ellipsis where not even one character
// does. measure gives a text's width in the same pixels. A character made
// of two UTF-16 units is never split, and blanks before the ellipsis go.
std::wstring FitWithEllipsis(const std::wstring& text, int32_t width,
                             const std::function<int32_t(const std::wstring&)>& measure);
inline constexpr wchar_t kEllipsis[] = L"\u2026";
