/*
 * Resolves a stored colour, plain or system, to the RGB value to draw.
 */
#include "host/forms/colours.h"

#include "config/value_encodings.h"

COLORREF ColourToRgb(int32_t colour) {
  if (IsSystemColour(colour)) return GetSysColor(SystemColourIndex(colour));
  return static_cast<COLORREF>(colour) & 0x00FFFFFF;
}
