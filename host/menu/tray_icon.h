#pragma once
// The notification-area icon of the menu window: identified by window and
// id 0, callback message UM_TRAYNOTIFY. It is added again when Explorer
// restarts ("TaskbarCreated", let through the message filter of an elevated
// Kestrum), and retried when the tray was not ready at start: without it
// the way to the settings is gone.
#include <string>

#include "win32/handles.h"

class TrayIcon {
 public:
  // The icon is drawn at the small-icon size of the owner's DPI.
  explicit TrayIcon(HWND owner);
  ~TrayIcon();  // removes the icon
  TrayIcon(const TrayIcon&) = delete;
  TrayIcon& operator=(const TrayIcon&) = delete;

  // The hint is cut to 63 characters.
  bool Add(const std::wstring& hint);
  // A new hint on the icon that is there (after a language change).
  bool SetHint(const std::wstring& hint);
  UINT TaskbarCreatedMessage() const { return taskbarCreated_; }
  // The DPI changed: the icon drawn anew at its small-icon size, and shown.
  void SetDpi(UINT dpi);
  // The icon's size in pixels.
  SIZE IconSize() const;

 private:
  bool Notify(DWORD operation, const std::wstring& hint);

  HWND owner_;
  IconHandle icon_;
  std::wstring hint_;
  bool added_ = false;
  UINT taskbarCreated_;
};
