#pragma once
// How a key list reads to the user: the hot-key grid and the on-screen list
// of an entry's keys name keys the same way.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The twelve navigation keys share their scan codes with keypad keys; the
// extended-key flag tells the dedicated keys apart. A navigation code
// without that flag is the keypad key, whatever the Num Lock state.
bool IsNavigationCode(int32_t code);
int32_t ToKeypadKey(int32_t code, bool extended);

// What names a key: the system's name of the key at this virtual-key code,
// asked with or without the extended-key flag.
using KeyNamer = std::function<std::wstring(int32_t code, bool extended)>;

// A stored list's codes as the user reads them: "WinKey" for either Windows
// key, Kestrum's own name for a key the system does not name, otherwise
// nameOf(code, extended), extended for the navigation codes (so Home reads as
// Home, not as keypad 7) and the other extended keys; joined with "+".
std::wstring KeyListText(const std::vector<int32_t>& codes, const KeyNamer& nameOf);
