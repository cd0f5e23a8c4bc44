#pragma once
// What a captured key press becomes: the text the hot-key grid shows and the
// key list the menu file stores, without any window.
#include <cstdint>
#include <string>

#include "host/launch/key_names.h"

struct HeldModifiers {
  bool Shift = false;
  bool Alt = false;
  bool Ctrl = false;
  bool Win = false;  // either Windows key
};

struct CapturedKeys {
  std::wstring Text;
  std::string List;
};

// The key a key-down stores: the key its scan code maps to, as a keypad key
// for a navigation key without the extended flag; the message's own key for
// any other extended key.
int32_t CapturedCode(int32_t messageKey, int32_t scanKey, bool extended);

// A key-down while capture is armed. messageKey is the message's own
// virtual key; scanKey the key the system maps its scan code to; keyName the
// system's name for it, used unless the key has a name of Kestrum's own. A modifier alone gives only the prefixes
// ("Ctrl+", "17,"); prefixes go Ctrl, Alt, Shift outward with WinKey first.
CapturedKeys CaptureKey(int32_t messageKey, int32_t scanKey, bool extended, const std::wstring& keyName,
                        const HeldModifiers& held);
