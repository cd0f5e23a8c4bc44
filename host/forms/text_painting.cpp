/*
 * Selects the font only for the draw; the transparent mode and text colour stay set on the DC
 * afterwards.
 */
#include "host/forms/text_painting.h"

#include "host/forms/paint_scopes.h"

void PaintText(HDC dc, HFONT font, COLORREF colour, const std::wstring& text, RECT area, UINT format) {
  const SelectedObject selected(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}
