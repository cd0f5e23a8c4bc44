#pragma once
// A picture drawn by code, scaled with its bounds: no image file or resource.
#include <functional>

#include "host/forms/window.h"

class Picture : public Window {
 public:
  using Painter = std::function<void(HDC dc, const RECT& area)>;
  Picture(std::string name, Control* parent, Bounds96 bounds, Painter painter);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  Painter painter_;
};
