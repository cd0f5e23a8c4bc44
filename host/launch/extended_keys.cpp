#include "host/launch/extended_keys.h"

namespace {

struct ExtendedKey {
  int32_t virtualKey;
  uint8_t scanCode;
  const wchar_t* ownName;  // null: the system names it
};

constexpr ExtendedKey kExtendedKeys[] = {
    {33, 0x49, nullptr},  // Page Up
    {34, 0x51, nullptr},  // Page Down
    {35, 0x4F, nullptr},  // End
    {36, 0x47, nullptr},  // Home
    {37, 0x4B, nullptr},  // Left
    {38, 0x48, nullptr},  // Up
    {39, 0x4D, nullptr},  // Right
    {40, 0x50, nullptr},  // Down
    {44, 0x37, nullptr},  // Print Screen
    {45, 0x52, nullptr},  // Insert
    {46, 0x53, nullptr},  // Delete
    {91, 0x5B, nullptr},  // left Windows key
    {92, 0x5C, nullptr},  // right Windows key
    {93, 0x5D, nullptr},  // Apps (context menu)
    {95, 0x5F, L"Sleep"},
    {111, 0x35, nullptr},  // keypad Divide
    {144, 0x45, nullptr},  // Num Lock
    {163, 0x1D, nullptr},  // right Ctrl
    {165, 0x38, nullptr},  // right Alt
    {166, 0x6A, L"Browser Back"},
    {167, 0x69, L"Browser Forward"},
    {168, 0x67, L"Browser Refresh"},
    {169, 0x68, L"Browser Stop"},
    {170, 0x65, L"Browser Search"},
    {171, 0x66, L"Browser Favorites"},
    {172, 0x32, L"Browser Home"},
    {173, 0x20, L"Volume Mute"},
    {174, 0x2E, L"Volume Down"},
    {175, 0x30, L"Volume Up"},
    {176, 0x19, L"Next Track"},
    {177, 0x10, L"Previous Track"},
    {178, 0x24, L"Stop"},
    {179, 0x22, L"Play/Pause"},
    {180, 0x6C, L"Mail"},
    {181, 0x6D, L"Media Select"},
    {182, 0x6B, L"Application 1"},
    {183, 0x21, L"Application 2"},
};

const ExtendedKey* Find(int32_t virtualKey) {
  for (const ExtendedKey& key : kExtendedKeys) {
    if (key.virtualKey == virtualKey) return &key;
  }
  return nullptr;
}

}  // namespace

bool IsExtendedKey(int32_t virtualKey) { return Find(virtualKey) != nullptr; }

uint8_t ExtendedScanCode(int32_t virtualKey) {
  const ExtendedKey* key = Find(virtualKey);
  return key ? key->scanCode : 0;
}

const wchar_t* OwnKeyName(int32_t virtualKey) {
  const ExtendedKey* key = Find(virtualKey);
  return key ? key->ownName : nullptr;
}
