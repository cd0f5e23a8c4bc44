#include "host/forms/picture.h"

Picture::Picture(std::string name, Control* parent, Bounds96 bounds, Painter painter)
    : Window(std::move(name), ControlKind::Other, parent), painter_(std::move(painter)) {
  CreateChildWindow(L"KestrumPicture", WS_VISIBLE, bounds);
}

LRESULT Picture::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(Handle(), &paint);
      RECT area;
      GetClientRect(Handle(), &area);
      painter_(dc, area);
      EndPaint(Handle(), &paint);
      return 0;
    }
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
