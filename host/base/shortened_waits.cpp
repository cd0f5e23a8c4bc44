/*
 * Reads a wait override as plain decimal digits and accepts it only from 1 to normalMs, falling
 * back to normalMs otherwise; ShortenedWaitMs fetches the environment variable into a small buffer
 * and applies ShortenedWaitFrom to it.
 */
#include "host/base/shortened_waits.h"

#include <windows.h>

uint32_t ShortenedWaitFrom(const char* text, uint32_t normalMs) {
  if (!text || *text == '\0') return normalMs;
  uint32_t value = 0;
  for (const char* at = text; *at; ++at) {
    if (*at < '0' || *at > '9') return normalMs;
    value = value * 10 + static_cast<uint32_t>(*at - '0');
    // Checked after every digit, so a long number stops early: with normalMs 30000, "40000" gives
    // 4, 40, 400, 4000, 40000 and returns 30000 at the last digit.
    if (value > normalMs) return normalMs;
  }
  // "0" or "000" ends at zero and keeps normalMs.
  return value == 0 ? normalMs : value;
}

uint32_t ShortenedWaitMs(const char* variable, uint32_t normalMs) {
  char text[16] = {};
  const DWORD length = GetEnvironmentVariableA(variable, text, sizeof text);
  // A length of zero means the variable is not set or is empty, so it takes the same path as unset
  // text.
  if (length == 0) return ShortenedWaitFrom(nullptr, normalMs);
  // Too long for the buffer is too long for a number in range.
  if (length >= sizeof text) return normalMs;
  return ShortenedWaitFrom(text, normalMs);
}
