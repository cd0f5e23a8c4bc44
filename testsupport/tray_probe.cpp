#include "testsupport/tray_probe.h"

#include <shellapi.h>

bool TrayIconExists(HWND owner) {
  // Only an icon that exists can be modified.
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = owner;
  data.uID = 0;
  data.uFlags = NIF_TIP;
  lstrcpyA(data.szTip, "probe");
  return Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}
