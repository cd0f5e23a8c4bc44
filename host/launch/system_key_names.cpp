#include "host/launch/system_key_names.h"

#include <windows.h>

#include "host/launch/extended_keys.h"

std::wstring SystemKeyName(int32_t code, bool extended) {
  // An extended key's own scan code: the layout may map its key to the scan
  // code of another (Print Screen to that of Alt+SysRq).
  const UINT ownScan = ExtendedScanCode(code);
  const UINT scan = ownScan != 0 ? ownScan : MapVirtualKeyW(static_cast<UINT>(code), MAPVK_VK_TO_VSC);
  wchar_t name[25] = {};
  GetKeyNameTextW(static_cast<LONG>((scan << 16) | (extended ? 1u << 24 : 0u)), name, 25);
  return std::wstring(name);
}
