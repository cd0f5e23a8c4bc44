// A small application for the phone remote's browser test: a Unicode window
// that writes "ready" to "<its own path>.log" once it is up, and every
// character it receives (WM_CHAR, as UTF-16 units) to "<its own
// path>.chars", the whole text in UTF-8 each time, so the test reads what
// arrived so far. Characters typed with KEYEVENTF_UNICODE reach a window as
// WM_CHAR like a keyboard's.
#include <windows.h>

#include <string>

namespace {
std::wstring g_path;
std::wstring g_received;

void WriteWhole(const std::wstring& path, const std::wstring& text) {
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length, nullptr, nullptr);
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  CloseHandle(file);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CHAR:
      g_received += static_cast<wchar_t>(wParam);
      WriteWhole(g_path + L".chars", g_received);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  g_path = path;
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"PhoneTestCharLogger";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, L"PhoneTestCharLogger", L"Char logger", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50,
                                300, 200, nullptr, nullptr, instance, nullptr);
  SetForegroundWindow(window);
  WriteWhole(g_path + L".log", L"ready\r\n");
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
