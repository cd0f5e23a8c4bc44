#pragma once
// The notification-area icon of the menu window: identified by window and
// id 0, callback message UM_TRAYNOTIFY. It is added again when Explorer
// restarts ("TaskbarCreated"), and retried when the tray was not ready at
// start: without it the way to the settings is gone.
#include <string>

#include "host/win_handles.h"

class TTrayIcon {
 public:
  explicit TTrayIcon(HWND owner);
  ~TTrayIcon();  // removes the icon
  TTrayIcon(const TTrayIcon&) = delete;
  TTrayIcon& operator=(const TTrayIcon&) = delete;

  // The hint is cut to 63 characters.
  bool Add(const std::string& hint);
  UINT TaskbarCreatedMessage() const { return taskbarCreated_; }

 private:
  bool Notify(DWORD operation, const std::string& hint);

  HWND owner_;
  IconHandle icon_;
  bool added_ = false;
  UINT taskbarCreated_;
};
