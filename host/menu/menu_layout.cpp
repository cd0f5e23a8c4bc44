/*
 * Sizes the Large and Full screen menu and fits its text, without touching a window.
 * LargeMenuFrame places the window on its display, and LayOutLargeMenu derives every row, icon and
 * text rectangle from one type height. PositionLine and FitWithEllipsis prepare the strings drawn
 * in them.
 */
#include "host/menu/menu_layout.h"

#include <algorithm>

namespace {

// The Classic rows' type: 40 points.
int32_t ClassicTypeHeight(uint32_t dpi) { return static_cast<int32_t>((40 * static_cast<int64_t>(dpi) + 36) / 72); }

// Type grows with the window beyond the Classic size: one fourteenth of
// the height keeps about seven rows on any display.
constexpr int32_t kHeightPerType = 14;

// A low surrogate is the second unit of a pair, so a cut before one would split a character.
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

MenuSize MenuSizeOfStored(std::optional<int32_t> stored) {
  if (!stored || *stored < 0 || *stored > static_cast<int32_t>(MenuSize::FullScreen)) return MenuSize::Classic;
  return static_cast<MenuSize>(*stored);
}

ScreenRect LargeMenuFrame(MenuSize size, const ScreenRect& work, const ScreenRect& display) {
  if (size == MenuSize::FullScreen) return display;
  const int32_t width = work.Width() / 2;
  // Multiplied in 64 bits, so a tall work area times 2 cannot overflow before the division.
  const int32_t height = static_cast<int32_t>(static_cast<int64_t>(work.Height()) * 2 / 3);
  const ScreenPoint corner = CentreOn(work, width, height);
  return {corner.x, corner.y, corner.x + width, corner.y + height};
}

LargeMenuLayout LayOutLargeMenu(int32_t width, int32_t height, uint32_t dpi, int32_t entries) {
  LargeMenuLayout layout;
  // For example, at 96 DPI and height 1050: Classic type 53, and 1050/14 = 75, so em is 75. Rows
  // are 120 high, the margin is 37 and the position area 67, which leaves rowsArea 909, so seven
  // rows fit.
  const int32_t em = std::max(ClassicTypeHeight(dpi), height / kHeightPerType);
  layout.typeHeight = em;
  layout.positionHeight = em * 3 / 5;
  layout.iconSize = em;
  const int32_t rowHeight = em * 8 / 5;
  const int32_t margin = em / 2;
  const int32_t positionArea = layout.positionHeight * 3 / 2;
  const int32_t rowsArea = height - 2 * margin - positionArea;
  layout.rowsThatFit = std::max<int32_t>(1, rowsArea / rowHeight);
  const int32_t shown = entries <= 0 ? 0 : std::min(entries, layout.rowsThatFit);
  // Fewer entries than the height holds stand in the middle of it.
  const int32_t firstTop = margin + std::max<int32_t>(0, (rowsArea - shown * rowHeight) / 2);
  for (int32_t i = 0; i < shown; ++i) {
    const int32_t top = firstTop + i * rowHeight;
    layout.rows.push_back({margin, top, width - margin, top + rowHeight});
  }
  const int32_t rowWidth = width - 2 * margin;
  const int32_t inset = em / 3;
  layout.icon = {inset, (rowHeight - layout.iconSize) / 2, inset + layout.iconSize,
                 (rowHeight - layout.iconSize) / 2 + layout.iconSize};
  // The text's right edge never falls left of its left edge, so a very narrow row gives an empty
  // rectangle.
  layout.text = {layout.icon.right + inset, 0, std::max(layout.icon.right + inset, rowWidth - inset), rowHeight};
  const int32_t positionTop = height - margin - positionArea;
  layout.positionLine = {margin, positionTop, width - margin, positionTop + positionArea};
  return layout;
}

std::wstring PositionLine(const std::wstring& pattern, int32_t selectedEntry, int32_t entries) {
  std::wstring line;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Only %1 and %2 are replaced, and a lone % is copied as it is. For example, "%1 of %2" with
    // selectedEntry 2 and entries 12 gives "3 of 12".
    if (pattern[i] == L'%' && i + 1 < pattern.size() && (pattern[i + 1] == L'1' || pattern[i + 1] == L'2')) {
      line += std::to_wstring(pattern[i + 1] == L'1' ? selectedEntry + 1 : entries);
      ++i;
    } else {
      line += pattern[i];
    }
  }
  return line;
}

std::wstring FitWithEllipsis(const std::wstring& text, int32_t width,
                             const std::function<int32_t(const std::wstring&)>& measure) {
  if (measure(text) <= width) return text;
  const auto shortened = [&](size_t length) {
    std::wstring kept = text.substr(0, length);
    while (!kept.empty() && (kept.back() == L' ' || kept.back() == L'\t')) kept.pop_back();
    return kept + kEllipsis;
  };
  // Where the name may be cut: never inside a pair of UTF-16 units.
  std::vector<size_t> cuts;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsLowSurrogate(text[i])) cuts.push_back(i);
  }
  // The longest beginning that fits; widths grow with the length.
  size_t fits = 0, tooLong = cuts.size();
  // A binary search over cuts: fits starts at the first cut without measuring it, and tooLong past
  // the last, until they are adjacent.
  while (tooLong - fits > 1) {
    const size_t middle = fits + (tooLong - fits) / 2;
    if (measure(shortened(cuts[middle])) <= width) {
      fits = middle;
    } else {
      tooLong = middle;
    }
  }
  const std::wstring best = shortened(cuts.empty() ? 0 : cuts[fits]);
  // The first cut may never have been measured, so it is checked here, and only the ellipsis comes
  // back when even that is too wide.
  return measure(best) <= width ? best : kEllipsis;
}
