#pragma once
// Centring a label in its parent, apart from any window so that it is
// tested natively.
#include <cstdint>

// Left edge that centres a label of width in a parent of parentWidth;
// negative when the label is wider, so it is cut equally on both sides.
inline int32_t CentredLeft(int32_t parentWidth, int32_t width) { return (parentWidth - width) / 2; }
