/*
 * Runs a hidden window of the shell tray's class on its own thread, so tray requests reach it, get
 * logged and are then relayed. The constructor first finds the shell's window, then starts the
 * thread and waits for it to report whether its window came first in the class lookup. WindowProc
 * runs on that thread and appends tips under the mutex that TipsOf takes on the caller's thread.
 * The destructor posts WM_QUIT to end the loop and then joins the thread.
 */
#include "testsupport/tray_spy.h"

#include <shellapi.h>

namespace {
constexpr wchar_t kTrayClass[] = L"Shell_TrayWnd";

struct WineTrayRecord {
  LONG owner;
  UINT id;
  UINT flags;
  UINT callbackMessage;
  WCHAR tip[128];
};
}  // namespace

TraySpy::TraySpy() {
  // This lookup runs before the spy's window exists, so it finds the shell's own window, which
  // every request is forwarded to.
  shellTray_ = FindWindowW(kTrayClass, nullptr);
  HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  thread_ = std::thread([this, ready] { Run(ready); });
  // Waits at most 10 s; Ready() then shows whether the spy's window survived.
  WaitForSingleObject(ready, 10000);
  CloseHandle(ready);
}

TraySpy::~TraySpy() {
  if (threadId_) PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
  if (thread_.joinable()) thread_.join();
}

void TraySpy::Run(HANDLE ready) {
  threadId_ = GetCurrentThreadId();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = kTrayClass;
  RegisterClassW(&windowClass);
  window_ = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kTrayClass, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, GetModuleHandleW(nullptr), nullptr);
  // The pointer is set only after creation, so messages sent during CreateWindowExW find no spy
  // and go to DefWindowProcW.
  if (window_) SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The spy must be the first window of its class in the z-order.
  if (window_ && FindWindowW(kTrayClass, nullptr) != window_) {
    DestroyWindow(window_);
    window_ = nullptr;
  }
  SetEvent(ready);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  if (window_) DestroyWindow(window_);
  UnregisterClassW(kTrayClass, GetModuleHandleW(nullptr));
}

LRESULT CALLBACK TraySpy::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* spy = reinterpret_cast<TraySpy*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message != WM_COPYDATA || !spy) return DefWindowProcW(hwnd, message, wParam, lParam);
  const auto* request = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
  // Only adds and modifies large enough to hold the record are read; every request is still
  // relayed below.
  if ((request->dwData == NIM_ADD || request->dwData == NIM_MODIFY) && request->cbData >= sizeof(WineTrayRecord)) {
    const auto* record = static_cast<const WineTrayRecord*>(request->lpData);
    if (record->flags & NIF_TIP) {
      // The tip may fill all 128 units without a terminator, so its length is capped there.
      const std::wstring tip(record->tip, wcsnlen(record->tip, 128));
      const std::lock_guard<std::mutex> lock(spy->mutex_);
      // The owner arrives as a 32-bit number and is widened back into a handle for comparison in
      // TipsOf.
      spy->tips_.emplace_back(reinterpret_cast<HWND>(static_cast<LONG_PTR>(record->owner)), tip);
    }
  }
  DWORD_PTR answer = FALSE;
  if (spy->shellTray_) {
    // Relaying keeps the real icon working, and the shell's answer becomes the sender's result;
    // answer stays FALSE with no shell window or if it does not answer.
    SendMessageTimeoutW(spy->shellTray_, WM_COPYDATA, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &answer);
  }
  return static_cast<LRESULT>(answer);
}

std::vector<std::wstring> TraySpy::TipsOf(HWND owner) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::vector<std::wstring> tips;
  for (const auto& [window, tip] : tips_) {
    if (window == owner) tips.push_back(tip);
  }
  return tips;
}
