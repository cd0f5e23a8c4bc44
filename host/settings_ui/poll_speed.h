#pragma once
// The settings' speed slider, apart from any window so that it is tested
// natively: its position (0 to 100) gives the menu window's poll interval.
#include <cstdint>

// A stored position brought into the slider's range.
int32_t ClampSpeed(int32_t position);
// 0 is the slowest, 200 ms, and 100 the fastest, 100 ms.
int32_t PollIntervalForSpeed(int32_t position);
