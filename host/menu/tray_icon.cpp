#include "host/menu/tray_icon.h"

#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <vector>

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
  if (HANDLE icon = LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kProgramIcon), IMAGE_ICON, width, height,
                               LR_DEFAULTCOLOR)) {
    return static_cast<HICON>(icon);
  }
  // A copy: the system's own icon is shared, and the owner destroys this one.
  return static_cast<HICON>(CopyImage(LoadIconW(nullptr, IDI_APPLICATION), IMAGE_ICON, width, height, 0));
}

template <size_t N>
void CopyCut(wchar_t (&target)[N], const std::wstring& text) {
  const size_t length = std::min(text.size(), N - 1);
  std::memcpy(target, text.data(), length * sizeof(wchar_t));
  target[length] = L'\0';
}

NOTIFYICONDATAW IconData(HWND owner) {
  NOTIFYICONDATAW data{};
  // The whole structure of Windows Vista and later: a tip of 127 characters
  // and the notification fields.
  data.cbSize = sizeof data;
  data.hWnd = owner;
  data.uID = 0;
  return data;
}

}  // namespace

HICON MakeGreyIcon(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return nullptr;
  // GetIconInfo hands over copies of both bitmaps.
  BitmapHandle colour(info.hbmColor);
  BitmapHandle mask(info.hbmMask);
  if (!colour) return nullptr;  // a monochrome icon has nothing to grey
  BITMAP shape{};
  if (!GetObjectW(colour.get(), sizeof shape, &shape)) return nullptr;
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = shape.bmWidth;
  format.bmiHeader.biHeight = -shape.bmHeight;  // top-down
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<RGBQUAD> pixels(static_cast<size_t>(shape.bmWidth) * static_cast<size_t>(shape.bmHeight));
  const MemoryDcHandle dc(CreateCompatibleDC(nullptr));
  if (!dc ||
      !GetDIBits(dc.get(), colour.get(), 0, static_cast<UINT>(shape.bmHeight), pixels.data(), &format, DIB_RGB_COLORS))
    return nullptr;
  void* bits = nullptr;
  BitmapHandle greyColour(CreateDIBSection(dc.get(), &format, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!greyColour || !bits) return nullptr;
  auto* target = static_cast<RGBQUAD*>(bits);
  for (size_t i = 0; i < pixels.size(); ++i) {
    const RGBQUAD& pixel = pixels[i];
    // Luminance, lifted towards white so that the picture reads as switched
    // off; the alpha stays, so the outline does too.
    const int luminance = (pixel.rgbRed * 30 + pixel.rgbGreen * 59 + pixel.rgbBlue * 11) / 100;
    const auto grey = static_cast<BYTE>(96 + luminance * 5 / 8);
    target[i] = RGBQUAD{grey, grey, grey, pixel.rgbReserved};
  }
  ICONINFO grey = info;
  grey.hbmColor = greyColour.get();
  grey.hbmMask = mask.get();
  return CreateIconIndirect(&grey);
}

UINT TaskbarDpi() {
  const HWND taskbar = FindWindowW(L"Shell_TrayWnd", nullptr);
  return MonitorDpi(taskbar ? MonitorFromWindow(taskbar, MONITOR_DEFAULTTOPRIMARY)
                            : MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

TrayIcon::TrayIcon(HWND owner) : owner_(owner), taskbarCreated_(RegisterWindowMessageW(L"TaskbarCreated")) {
  LoadIcons(TaskbarDpi());
  // When Kestrum runs as administrator, its integrity level is above
  // Explorer's, and the message filter drops Explorer's broadcast: let it
  // through to the window that adds the icon again. The call exists from
  // Windows 7 on, the oldest Windows Kestrum is built for.
  if (taskbarCreated_ != 0) ChangeWindowMessageFilterEx(owner_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
}

TrayIcon::~TrayIcon() {
  if (!added_) return;
  NOTIFYICONDATAW data = IconData(owner_);
  Shell_NotifyIconW(NIM_DELETE, &data);
}

void TrayIcon::LoadIcons(UINT dpi) {
  readyIcon_.reset(LoadProgramIcon(dpi));
  notReadyIcon_.reset(MakeGreyIcon(readyIcon_.get()));
}

void TrayIcon::SetDpi(UINT dpi) {
  LoadIcons(dpi);
  if (added_) Notify(NIM_MODIFY);
}

void TrayIcon::FollowTaskbarDpi() { SetDpi(TaskbarDpi()); }

SIZE TrayIcon::IconSize() const {
  ICONINFO info{};
  if (!GetIconInfo(readyIcon_.get(), &info)) return {0, 0};
  BitmapHandle colour(info.hbmColor);
  BitmapHandle mask(info.hbmMask);
  BITMAP bitmap{};
  GetObjectW(colour ? colour.get() : mask.get(), sizeof bitmap, &bitmap);
  // A monochrome icon's mask holds the picture and its mask one above the other.
  return {bitmap.bmWidth, colour ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

bool TrayIcon::Notify(DWORD operation) {
  NOTIFYICONDATAW data = IconData(owner_);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = UM_TRAYNOTIFY;
  data.hIcon = ready_ || !notReadyIcon_ ? readyIcon_.get() : notReadyIcon_.get();
  CopyCut(data.szTip, hint_);
  return Shell_NotifyIconW(operation, &data) != FALSE;
}

bool TrayIcon::Add(const std::wstring& hint, bool ready) {
  hint_ = hint;
  ready_ = ready;
  // Adding fails when the icon is there already (a "TaskbarCreated" from an
  // Explorer that kept it): then it counts as added, and is deleted at the end.
  added_ = Notify(NIM_ADD) || Notify(NIM_MODIFY);
  return added_;
}

bool TrayIcon::Show(const std::wstring& hint, bool ready) {
  hint_ = hint;
  ready_ = ready;
  return added_ && Notify(NIM_MODIFY);
}

bool TrayIcon::ShowNotice(const std::wstring& title, const std::wstring& text) {
  if (!added_) return false;
  NOTIFYICONDATAW data = IconData(owner_);
  data.uFlags = NIF_INFO;
  data.dwInfoFlags = NIIF_WARNING;
  CopyCut(data.szInfoTitle, title);
  CopyCut(data.szInfo, text);
  return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
}
