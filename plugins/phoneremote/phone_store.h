#pragma once
// The phone remote's own settings file, "Drivers\Phone remote\PhoneRemote.ini"
// under Kestrum's settings root: the port ([Server] Port) and the paired
// phones ([Phone1], [Phone2], ...: Name, TokenHash, LastUse). The settings
// root is found as the program finds it: the program's folder (the one
// above Drivers\) when it holds a Preferences.ini the user can write
// (a portable copy), otherwise %APPDATA%\Kestrum\.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plugins/phoneremote/pairing_book.h"

inline constexpr uint16_t kDefaultPhonePort = 8766;

class PhoneStore {
 public:
  // plugin: the plug-in's own module, which lies in the program's Drivers\.
  explicit PhoneStore(HMODULE plugin);

  uint16_t Port() const;
  std::vector<PairedPhone> LoadPhones() const;
  // Replaces the stored phones with phones.
  void SavePhones(const std::vector<PairedPhone>& phones) const;
  const std::wstring& File() const { return file_; }
  // Both end in a backslash; empty when they cannot be told.
  const std::wstring& ProgramFolder() const { return program_; }
  const std::wstring& SettingsRoot() const { return root_; }

 private:
  std::wstring program_;
  std::wstring root_;
  std::wstring file_;
};
