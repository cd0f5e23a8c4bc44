#include "host/base/foreground.h"

#include <string>

namespace {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

struct MainWindowSearch {
  DWORD ProcessId;
  HWND Found;
};

BOOL CALLBACK MatchMainWindow(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<MainWindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->ProcessId || !IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
  search->Found = window;
  return FALSE;
}

// The process of the window in front, asked afresh at every press: an answer
// kept by handle could be another program's, since Windows hands a destroyed
// window's handle to a later window once its slot comes round again.
DWORD ProcessOfForeground(HWND foreground) {
  DWORD process = 0;
  GetWindowThreadProcessId(foreground, &process);
  return process;
}

bool OwnedByThisProcess(HWND window) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  return owner == GetCurrentProcessId();
}

LRESULT CALLBACK RaiseOnActivation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    SetWindowPos(reinterpret_cast<HWND>(wParam), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// An Alt press and release, unless this process has the foreground already.
void PermitForegroundChange() {
  const HWND foreground = GetForegroundWindow();
  if (!foreground || OwnedByThisProcess(foreground)) return;
  INPUT alt[2] = {};
  alt[0].type = alt[1].type = INPUT_KEYBOARD;
  alt[0].ki.wVk = alt[1].ki.wVk = VK_MENU;
  alt[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, alt, sizeof(INPUT));
}

}  // namespace

TopmostWhileActivated::TopmostWhileActivated()
    : hook_(SetWindowsHookExW(WH_CBT, RaiseOnActivation, nullptr, GetCurrentThreadId())) {}

bool TakeForeground(HWND window) {
  if (!window) return false;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  if (GetForegroundWindow() == window) return true;
  if (SetForegroundWindow(window) && GetForegroundWindow() == window) return true;
  PermitForegroundChange();
  return SetForegroundWindow(window) != FALSE;
}

HWND MainWindowOf(uint32_t processId) {
  MainWindowSearch search{processId, nullptr};
  EnumWindows(MatchMainWindow, reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

bool ForegroundIsNobodys(HWND foreground) {
  if (!foreground || foreground == GetDesktopWindow() || foreground == GetShellWindow()) return true;
  if (OwnedByThisProcess(foreground)) return true;
  const std::wstring name = ClassOf(foreground);
  // The desktop's icons, and the taskbars of the main and other screens.
  return name == L"Progman" || name == L"WorkerW" || name == L"Shell_TrayWnd" || name == L"Shell_SecondaryTrayWnd";
}

void RepairFocusFor(uint32_t processId) {
  const HWND foreground = GetForegroundWindow();
  // The usual case first, with the fewest calls: this runs on every press.
  if (foreground && ProcessOfForeground(foreground) == processId) return;
  if (!ForegroundIsNobodys(foreground)) return;
  if (HWND main = MainWindowOf(processId)) TakeForeground(main);
}
