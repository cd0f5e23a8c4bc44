/*
 * Leaves all painting to the painter function: each WM_PAINT passes it the paint DC and the whole
 * client area, and erasing is skipped, so the painter must cover that area.
 */
#include "host/forms/picture.h"

#include "host/forms/paint_scopes.h"

Picture::Picture(std::string name, Control* parent, Bounds96 bounds, Painter painter)
    : Window(std::move(name), ControlKind::Other, parent), painter_(std::move(painter)) {
  CreateChildWindow(L"KestrumPicture", WS_VISIBLE, bounds);
}

LRESULT Picture::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      const PaintScope paint(Handle());
      painter_(paint.get(), paint.ClientArea());
      return 0;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
