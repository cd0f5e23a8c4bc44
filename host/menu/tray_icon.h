#pragma once
// The notification-area icon of the menu window: identified by window and
// id 0, callback message UM_TRAYNOTIFY. It is added again when Explorer
// restarts ("TaskbarCreated", let through the message filter of an elevated
// Kestrum), and retried when the tray was not ready at start: without it
// the way to the settings is gone. While the receiver is not ready it shows
// the program's icon in grey.
#include <string>

#include "win32/handles.h"

class TrayIcon {
 public:
  // The icon is drawn at the small-icon size of the DPI of the taskbar's
  // display, which shows it, whatever display the owner stands on.
  explicit TrayIcon(HWND owner);
  ~TrayIcon();  // removes the icon
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // The hint is cut to 127 characters; a line break starts a second line.
  // The icon is in colour while the receiver is ready, grey otherwise.
  bool Add(const std::wstring& hint, bool ready);
  // A new hint and look on the icon that is there (after a language change,
  // or a change of the receiver's state).
  bool Show(const std::wstring& hint, bool ready);
  // A notification from the icon (a balloon, or a toast on Windows 10 and
  // later), with the warning sign.
  bool ShowNotice(const std::wstring& title, const std::wstring& text);

  UINT TaskbarCreatedMessage() const { return taskbarCreated_; }
  // Both icons drawn anew at the small-icon size of dpi, and shown.
  void SetDpi(UINT dpi);
  // The same at the taskbar display's DPI now: when a display's scale or
  // the set of displays changed.
  void FollowTaskbarDpi();
  // The icon's size in pixels.
  SIZE IconSize() const;

  const std::wstring& Hint() const { return hint_; }
  bool ShowsReady() const { return ready_; }

 private:
  bool Notify(DWORD operation);

  HWND owner_;
  void LoadIcons(UINT dpi);

  IconHandle readyIcon_;
  IconHandle notReadyIcon_;
  std::wstring hint_;
  bool ready_ = true;
  bool added_ = false;
  UINT taskbarCreated_;
};

// The DPI of the display whose taskbar holds the notification area: the
// main display's (Explorer's Shell_TrayWnd stands there).
UINT TaskbarDpi();

// A grey copy of icon, alpha and mask kept: the same picture, plainly not
// in its usual state. Null when the icon cannot be read.
HICON MakeGreyIcon(HICON icon);
