#pragma once
// The Additional page's sample for the Large and Full screen menu: a
// display in miniature with the menu on it as it will stand there, a
// highlighted row and a plain one, each with an icon, and the position line.
#include <windows.h>

#include <string>

#include "host/menu/menu_layout.h"
#include "host/menu/menu_row.h"

struct MiniatureTexts {
  std::wstring active;    // the highlighted row's name
  std::wstring passive;   // the other row's
  std::wstring position;  // the line below them
};

void PaintMenuMiniature(HDC dc, const RECT& area, MenuSize size, const MenuColours& colours,
                        const MiniatureTexts& texts);
