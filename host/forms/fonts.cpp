#include "host/forms/fonts.h"

HFONT MakeDialogFont(UINT dpi, int weight, int points) {
  // "MS Shell Dlg 2" maps to the system's dialog face (Tahoma, Segoe UI, or
  // a face that has the user's script).
  return CreateFontW(-PointsAtDpi(points, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                     L"MS Shell Dlg 2");
}

HFONT MakeMenuFont(int pixelHeight) {
  // A negative height asks for the characters' height, not the cell's.
  return CreateFontW(-pixelHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN, L"Times New Roman");
}
