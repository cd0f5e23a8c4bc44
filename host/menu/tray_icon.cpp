#include "host/menu/tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "host/forms/dpi.h"
#include "host/menu/menu_messages.h"

namespace {

// The program's own icon, the one Explorer and the shortcuts show (the first
// icon resource, drawn at 16, 20, 24 and 32 pixels), at the small-icon size
// of dpi, which the notification area shows, so that the two never differ
// and none is blown up from a smaller picture. A program without it (a test
// that makes the menu window in its own process) shows Windows' default.
HICON LoadProgramIcon(UINT dpi) {
  constexpr WORD kProgramIcon = 1;
  const int width = SystemMetricForDpi(SM_CXSMICON, dpi), height = SystemMetricForDpi(SM_CYSMICON, dpi);
  if (HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, width,
                               height, LR_DEFAULTCOLOR)) {
    return static_cast<HICON>(icon);
  }
  // A copy: the system's own icon is shared, and the owner destroys this one.
  return static_cast<HICON>(CopyImage(LoadIconW(nullptr, IDI_APPLICATION), IMAGE_ICON, width, height, 0));
}

}  // namespace

TrayIcon::TrayIcon(HWND owner)
    : owner_(owner), icon_(LoadProgramIcon(WindowDpi(owner))), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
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
  hint_ = hint;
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

void TrayIcon::SetDpi(UINT dpi) {
  icon_.reset(LoadProgramIcon(dpi));
  if (added_) Notify(NIM_MODIFY, hint_);
}

SIZE TrayIcon::IconSize() const {
  ICONINFO info{};
  if (!GetIconInfo(icon_.get(), &info)) return {0, 0};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  // A monochrome icon's mask holds the picture and its mask one above the other.
  return {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

bool TrayIcon::Add(const std::wstring& hint) {
  // Adding fails when the icon is there already (a "TaskbarCreated" from an
  // Explorer that kept it): then it counts as added, and is deleted at the end.
  added_ = Notify(NIM_ADD, hint) || Notify(NIM_MODIFY, hint);
  return added_;
}

bool TrayIcon::SetHint(const std::wstring& hint) { return added_ && Notify(NIM_MODIFY, hint); }
