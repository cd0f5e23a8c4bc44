#include "host/app/running_copy.h"

namespace {
constexpr wchar_t kShowSettingsMessageName[] = L"Kestrum_ShowSettings";
constexpr wchar_t kMenuWindowClass[] = L"TForm1";
// Other programs' windows may have the menu window's class name too: the
// running copy marks its own.
constexpr wchar_t kRunningCopyMark[] = L"Kestrum_RunningCopy";
// The first copy may still be starting: its mutex exists before its menu
// window does.
constexpr DWORD kWaitForMenuMs = 10000;
constexpr DWORD kPollMs = 100;

HWND FindRunningCopy() {
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, kMenuWindowClass, nullptr)) != nullptr) {
    if (GetPropW(window, kRunningCopyMark)) return window;
  }
  return nullptr;
}
}  // namespace

UINT ShowSettingsMessage() {
  static const UINT message = RegisterWindowMessageW(kShowSettingsMessageName);
  return message;
}

bool AskRunningCopyToShowSettings() {
  HWND menu = nullptr;
  for (DWORD waited = 0; (menu = FindRunningCopy()) == nullptr && waited < kWaitForMenuMs; waited += kPollMs) {
    Sleep(kPollMs);
  }
  if (!menu) return false;
  // The user just started this copy, so it may hand the foreground on;
  // without that, Windows only flashes the running copy's taskbar button.
  DWORD process = 0;
  GetWindowThreadProcessId(menu, &process);
  if (process) AllowSetForegroundWindow(process);
  return PostMessageW(menu, ShowSettingsMessage(), 0, 0) != FALSE;
}

void AcceptShowSettingsMessage(HWND menuWindow) {
  SetPropW(menuWindow, kRunningCopyMark, reinterpret_cast<HANDLE>(1));
  ChangeWindowMessageFilterEx(menuWindow, ShowSettingsMessage(), MSGFLT_ALLOW, nullptr);
}
