/*
 * Clamps the speed slider's position to 0–100 and turns it into a poll interval.
 */
#include "host/settings_ui/poll_speed.h"

#include <algorithm>

int32_t ClampSpeed(int32_t position) { return std::clamp<int32_t>(position, 0, 100); }

// Position 40 gives 100 - 40 + 100 = 160; a position of 150 counts as 100 and gives 100.
int32_t PollIntervalForSpeed(int32_t position) { return 100 - ClampSpeed(position) + 100; }
