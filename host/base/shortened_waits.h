#pragma once
// Waits that run on their own clock (a box closing by itself, a list going
// after a few seconds): the tests shorten them with an environment variable
// so that they need not sit through the real time.
#include <cstdint>

// normalMs, or the variable's value when it is set to decimal milliseconds
// from 1 to normalMs; anything else keeps normalMs. It can only make the
// wait shorter.
uint32_t ShortenedWaitMs(const char* variable, uint32_t normalMs);
// The same rule, on the variable's text (null when it is not set).
uint32_t ShortenedWaitFrom(const char* text, uint32_t normalMs);
