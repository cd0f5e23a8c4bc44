#pragma once
// Colour values as the configuration stores them: 0x00BBGGRR, or the system
// colour n as 0x80000000 + n.
#include <windows.h>

#include <cstdint>

inline constexpr int32_t clNavy = 0x800000;
inline constexpr int32_t clSkyBlue = 0xF0CAA6;
inline constexpr int32_t clCream = 0xF0FBFF;

COLORREF ColourToRgb(int32_t colour);
