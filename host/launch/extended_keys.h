#pragma once
// Keys a keyboard sends with the E0 prefix. Windows marks their messages
// with the extended-key flag (bit 24 of lParam) and programs that read scan
// codes (DirectInput, raw input) tell them apart by it: without the flag the
// arrows, Home, End and the rest of the navigation block read as their keypad
// twins, and the media keys share their scan codes with letters. Their scan
// codes are the same on every keyboard layout.
#include <cstdint>

// Whether a keyboard sends this virtual key as an extended key.
bool IsExtendedKey(int32_t virtualKey);
// The scan code (without the E0 prefix) a keyboard sends for an extended
// key; 0 for any other key, whose scan code depends on the layout.
uint8_t ExtendedScanCode(int32_t virtualKey);
// A name for a key that the system's key names leave out (the media, volume
// and browser keys: their scan codes name letters without the E0 prefix),
// or null.
const wchar_t* OwnKeyName(int32_t virtualKey);
