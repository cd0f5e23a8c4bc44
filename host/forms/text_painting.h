#pragma once
// Painting a text over what a window has painted already.
#include <windows.h>

#include <string>

// Draws text in font and colour into area, on a transparent background;
// format: DrawText's DT_ flags.
void PaintText(HDC dc, HFONT font, COLORREF colour, const std::wstring& text, RECT area, UINT format);
