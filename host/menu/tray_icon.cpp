#include "host/menu/tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "host/menu/menu_messages.h"

namespace {

// A 16 x 16 picture of a remote's button pad, drawn here so that no binary
// resource is needed.
HICON MakeRemoteIcon() {
  constexpr int kSize = 16;
  HDC screen = GetDC(nullptr);
  HBITMAP colour = CreateCompatibleBitmap(screen, kSize, kSize);
  HBITMAP mask = CreateBitmap(kSize, kSize, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ previous = SelectObject(dc, colour);
  RECT all{0, 0, kSize, kSize};
  HBRUSH body = CreateSolidBrush(RGB(0x20, 0x30, 0x80));
  FillRect(dc, &all, body);
  DeleteObject(body);
  HBRUSH key = CreateSolidBrush(RGB(0xF0, 0xCA, 0xA6));
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 2; ++column) {
      RECT button{3 + column * 6, 2 + row * 5, 7 + column * 6, 5 + row * 5};
      FillRect(dc, &button, key);
    }
  }
  DeleteObject(key);
  SelectObject(dc, mask);
  PatBlt(dc, 0, 0, kSize, kSize, BLACKNESS);  // all opaque
  SelectObject(dc, previous);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = colour;
  info.hbmMask = mask;
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(colour);
  DeleteObject(mask);
  return icon;
}

}  // namespace

TrayIcon::TrayIcon(HWND owner)
    : owner_(owner), icon_(MakeRemoteIcon()), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
  // When Kestrum runs as administrator, its integrity level is above
  // Explorer's, and the message filter drops Explorer's broadcast: let it
  // through to the window that adds the icon again. The call exists from
  // Windows 7 on, the oldest Windows Kestrum is built for.
  if (taskbarCreated_ != 0) ChangeWindowMessageFilterEx(owner_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
}

TrayIcon::~TrayIcon() {
  if (!added_) return;
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = owner_;
  data.uID = 0;
  Shell_NotifyIconW(NIM_DELETE, &data);
}

bool TrayIcon::Notify(DWORD operation, const std::wstring& hint) {
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = owner_;
  data.uID = 0;
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = UM_TRAYNOTIFY;
  data.hIcon = icon_.get();
  const size_t length = std::min<size_t>(hint.size(), 63);
  std::memcpy(data.szTip, hint.data(), length * sizeof(wchar_t));
  data.szTip[length] = '\0';
  return Shell_NotifyIconW(operation, &data) != FALSE;
}

bool TrayIcon::Add(const std::wstring& hint) {
  // Adding fails when the icon is there already (a "TaskbarCreated" from an
  // Explorer that kept it): then it counts as added, and is deleted at the end.
  added_ = Notify(NIM_ADD, hint) || Notify(NIM_MODIFY, hint);
  return added_;
}

bool TrayIcon::SetHint(const std::wstring& hint) { return added_ && Notify(NIM_MODIFY, hint); }
