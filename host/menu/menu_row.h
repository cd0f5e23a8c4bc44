#pragma once
// One row of the on-screen menu, and the line below the rows that says where
// the highlight stands. A row's caption is the entry's whole name, which
// tools and tests read; what it paints is shortened with an ellipsis where
// the row is too narrow, never cut at its edges.
#include <string>

#include "host/forms/window.h"
#include "host/menu/menu_layout.h"

struct MenuColours {
  COLORREF active;
  COLORREF passive;
  COLORREF background;
};

class MenuRow : public Window {
 public:
  MenuRow(std::string name, Control* parent);

  // Classic: as wide as its name but never wider than the menu, centred in
  // it, the name drawn in the active or the passive colour on the menu's
  // background.
  void PlaceClassic(HFONT font, int top);
  // Large and Full screen: the whole row at bounds (the menu's client
  // pixels); the icon and the name at their places inside it. The
  // highlighted row is a bar in the active colour with the name in the
  // background colour.
  void PlaceLarge(HFONT font, const PixelRect& bounds, const PixelRect& icon, const PixelRect& text);

  // icon: not owned; null in Classic.
  void Show(const std::wstring& name, HICON icon, bool highlighted, const MenuColours& colours);
  int Height() const;

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void FitClassic();
  void Paint();

  bool large_ = false;
  HFONT font_ = nullptr;
  PixelRect icon_, text_;
  HICON iconShown_ = nullptr;
  bool highlighted_ = false;
  MenuColours colours_{};
};

class MenuPositionLine : public Window {
 public:
  MenuPositionLine(std::string name, Control* parent);
  void Place(HFONT font, const PixelRect& bounds);
  void Show(const std::wstring& line, COLORREF colour, COLORREF background);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  HFONT font_ = nullptr;
  COLORREF colour_ = 0;
  COLORREF background_ = 0;
};

// The text as wide as fits width in font, shortened with an ellipsis.
std::wstring FitToWidth(HDC dc, HFONT font, const std::wstring& text, int width);
// Draws text in area, centred vertically, shortened to its width;
// alignment: DT_LEFT or DT_CENTER.
void DrawFittedText(HDC dc, HFONT font, const std::wstring& text, RECT area, COLORREF colour, UINT alignment);
void FillWithColour(HDC dc, const RECT& area, COLORREF colour);
