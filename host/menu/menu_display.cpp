#include "host/menu/menu_display.h"

#include <algorithm>

std::optional<size_t> ChooseMenuDisplay(const std::vector<DisplayArea>& displays, int32_t choice,
                                        std::optional<size_t> frontDisplay) {
  if (displays.empty()) return std::nullopt;
  if (choice == kMenuOnFrontDisplay && frontDisplay && *frontDisplay < displays.size()) return frontDisplay;
  if (choice >= 1 && static_cast<size_t>(choice) <= displays.size()) return static_cast<size_t>(choice - 1);
  const auto main = std::find_if(displays.begin(), displays.end(), [](const DisplayArea& d) { return d.main; });
  // A system always marks one display as main; should none be marked, the
  // first listed is the safest guess.
  return main == displays.end() ? 0 : static_cast<size_t>(main - displays.begin());
}

ScreenPoint CentreOn(const ScreenRect& work, int32_t width, int32_t height) {
  // Halved as 64-bit sums: work areas far out on a large virtual desktop
  // stay exact.
  const auto middle = [](int32_t low, int32_t high, int32_t size) {
    return static_cast<int32_t>((static_cast<int64_t>(low) + high - size) / 2);
  };
  return {middle(work.left, work.right, width), middle(work.top, work.bottom, height)};
}

int32_t MenuDisplayChoiceOfItem(int item) {
  if (item <= 0) return kMenuOnMainDisplay;
  if (item == 1) return kMenuOnFrontDisplay;
  return item - 1;
}

int MenuDisplayItemOfChoice(int32_t choice) {
  if (choice == kMenuOnFrontDisplay) return 1;
  if (choice >= 1) return choice + 1;
  return 0;
}
