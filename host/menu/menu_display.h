#pragma once
// Which display the on-screen menu appears on, and where on it. Platform-
// free: the window side lists the displays in the system's order and says
// which one holds the program in front.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The stored choice ("MenuMonitor" in [Others]): 0 the main display, -1 the
// display of the program in front, n >= 1 the n-th display in the system's
// order.
inline constexpr int32_t kMenuOnMainDisplay = 0;
inline constexpr int32_t kMenuOnFrontDisplay = -1;

struct ScreenRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool operator==(const ScreenRect& other) const {
    return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
  }
};

struct DisplayArea {
  ScreenRect work;  // the display without the taskbar and docked bars
  bool main = false;
};

struct ScreenPoint {
  int32_t x = 0, y = 0;
  bool operator==(const ScreenPoint& other) const { return x == other.x && y == other.y; }
};

// The index of the display the menu goes on. The main display stands in
// for a stored display that is gone and for "the program in front" when no
// program is in front. Nothing when there is no display at all.
std::optional<size_t> ChooseMenuDisplay(const std::vector<DisplayArea>& displays, int32_t choice,
                                        std::optional<size_t> frontDisplay);

// The top-left corner that centres a window of width x height on the work
// area (a window larger than it overhangs equally on both sides).
ScreenPoint CentreOn(const ScreenRect& work, int32_t width, int32_t height);

// The drop-down list of choices: item 0 the main display, item 1 the
// display in front, then one item per display. These map a list index to
// the stored choice and back; a stored display that is gone maps to an
// index past the connected displays.
int32_t MenuDisplayChoiceOfItem(int item);
int MenuDisplayItemOfChoice(int32_t choice);
