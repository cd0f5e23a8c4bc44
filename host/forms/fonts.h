#pragma once
// The fonts of our windows, at a window's DPI.
#include <windows.h>

// The font of dialogs and settings pages.
HFONT MakeDialogFont(UINT dpi, int weight, int points = 8);

// The classic on-screen menu's type, bold Times New Roman, with characters
// pixelHeight pixels high; the windows shown in the menu's look (the notice,
// the list of keys) and the settings' sample of the menu use it too.
HFONT MakeMenuFont(int pixelHeight);

// A size in points as pixels at dpi.
inline int PointsAtDpi(int points, UINT dpi) { return MulDiv(points, static_cast<int>(dpi), 72); }
