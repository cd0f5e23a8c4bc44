#pragma once
// Colour values as the configuration stores them: 0x00BBGGRR, or the system
// colour n as 0x80000000 + n.
#include <windows.h>

#include <cstdint>

inline constexpr int32_t kDefaultActiveColour = 0x800000;
inline constexpr int32_t kDefaultPassiveColour = 0xF0CAA6;
inline constexpr int32_t kDefaultBackgroundColour = 0xF0FBFF;
// What a new settings root starts with: yellow, white, black.
inline constexpr int32_t kStrongActiveColour = 0x00FFFF;
inline constexpr int32_t kStrongPassiveColour = 0xFFFFFF;
inline constexpr int32_t kStrongBackgroundColour = 0x000000;

COLORREF ColourToRgb(int32_t colour);
