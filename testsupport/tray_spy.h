#pragma once
// Watches what programs ask of the notification area while it lives.
// Shell_NotifyIcon sends each request (WM_COPYDATA) to the first top-level
// window of class "Shell_TrayWnd"; the spy's window, topmost and made after
// the shell's, is that window. It records the tip of each request and hands
// the request on to the shell's own window, so icons stay as they are.
//
// The request's record is Wine's (the tests run under Wine): the owner
// window as a 32-bit number, the icon id, the flags, the callback message,
// then the tip in 128 UTF-16 units.
#include <windows.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TraySpy {
 public:
  TraySpy();
  ~TraySpy();
  TraySpy(const TraySpy&) = delete;
  TraySpy& operator=(const TraySpy&) = delete;

  bool Ready() const { return window_ != nullptr; }
  // The tips set on owner's icons (adding or modifying), oldest first.
  std::vector<std::wstring> TipsOf(HWND owner);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void Run(HANDLE ready);

  HWND shellTray_ = nullptr;
  HWND window_ = nullptr;
  DWORD threadId_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::pair<HWND, std::wstring>> tips_;
};
