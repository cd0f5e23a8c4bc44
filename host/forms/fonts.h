#pragma once
// The font of dialogs and settings pages, at a window's DPI.
#include <windows.h>

HFONT MakeDialogFont(UINT dpi, int weight, int points = 8);
