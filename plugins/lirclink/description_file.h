#pragma once
// Where the remote description is: the file the user chose in Kestrum's
// settings (the receiver's Preferences.ini, [LircLink] DescriptionFile),
// which needs no administrator; otherwise WinLIRC's own setting,
// HKLM\Software\Lirc, value "conf". Empty when neither names one.
#include <string>

struct DescriptionFileSetting {
  std::string Path;
  bool FromUserSettings = false;  // else from the registry
};

DescriptionFileSetting FindDescriptionFile();
