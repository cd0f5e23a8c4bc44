/*
 * Finds the remote description file. It first looks for the path set in the receiver's
 * Preferences.ini under the settings folder, then falls back to the conf value under
 * HKLM\Software\Lirc; the flag tells which source answered.
 */
#include "plugins/lirclink/description_file.h"

#include <windows.h>

#include "plugin_api/kestrum_plugin.h"
#include "win32/registry_text.h"

namespace {
// What the settings window writes in the receiver's Preferences.ini.
constexpr char kPreferencesFile[] = "Drivers\\WinLirc\\Preferences.ini";
constexpr char kSection[] = "LircLink";
constexpr char kKey[] = "DescriptionFile";

std::string UserDescriptionFile() {
  char folder[MAX_PATH * 2] = {};
  const DWORD length = GetEnvironmentVariableA(kSettingsFolderVariable, folder, sizeof folder);
  // 0 means the variable is unset, and a length at least the buffer size is the size the call
  // would have needed; either way there is no user setting.
  if (length == 0 || length >= sizeof folder) return {};
  std::string preferences(folder, length);
  if (preferences.back() != '\\') preferences += '\\';
  preferences += kPreferencesFile;
  char value[2048] = {};
  GetPrivateProfileStringA(kSection, kKey, "", value, sizeof value, preferences.c_str());
  return value;
}
}  // namespace

DescriptionFileSetting FindDescriptionFile() {
  std::string user = UserDescriptionFile();
  // An empty setting, including one missing from the file, falls through to the registry.
  if (!user.empty()) return {std::move(user), true};
  return {ReadRegistryText(HKEY_LOCAL_MACHINE, "Software\\Lirc", "conf"), false};
}
