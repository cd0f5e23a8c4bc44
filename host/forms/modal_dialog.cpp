#include "host/forms/modal_dialog.h"

#include "host/base/application.h"
#include "host/forms/dpi.h"

void SizeClientForDpi(HWND window, int width96, int height96, UINT dpi) {
  RECT frame{0, 0, ScaleForDpi(width96, dpi), ScaleForDpi(height96, dpi)};
  AdjustFrameForDpi(frame, kModalStyle, kModalExStyle, dpi);
  SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveWhereSuggested(HWND window, LPARAM suggestedRect) {
  const auto* suggested = reinterpret_cast<const RECT*>(suggestedRect);
  SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ShowOver(HWND dialog, HWND owner) {
  SetWindowLongPtrW(dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  RECT frame, over;
  GetWindowRect(dialog, &frame);
  if (!owner || !IsWindowVisible(owner) || !GetWindowRect(owner, &over)) {
    over = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  SetWindowPos(dialog, HWND_TOP, over.left + (over.right - over.left - width) / 2,
               over.top + (over.bottom - over.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
  SetForegroundWindow(dialog);
}

bool RunModalLoop(HWND dialog, const std::function<bool()>& closed) {
  MSG msg;
  while (!closed()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 1);  // the program is ending
      return false;
    }
    Application::Instance().HandleMessage(msg, dialog);
  }
  return true;
}

void HideFromOwner(HWND dialog, HWND owner) {
  if (owner) EnableWindow(owner, TRUE);
  ShowWindow(dialog, SW_HIDE);
}
