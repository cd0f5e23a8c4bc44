/*
 * Adds the receivers named by up to two Devices.ini files to a RemoteDeviceList, and counts the
 * files found and the devices they added. The file under the plug-in module's folder is read
 * first, then the one under the folder named by an environment variable. A missing file, or a
 * folder that cannot be found, is skipped.
 */
#include "plugins/hidremote/devices_file.h"

#include <string>

#include "config/file_store.h"
#include "plugin_api/kestrum_plugin.h"
#include "win32/module_path.h"

namespace {
constexpr char kRelativePath[] = "HidRemote\\Devices.ini";
constexpr char kSettingsRelativePath[] = "Drivers\\HidRemote\\Devices.ini";

std::string SettingsFolder() {
  char folder[MAX_PATH * 2] = {};
  const DWORD length = GetEnvironmentVariableA(kSettingsFolderVariable, folder, sizeof folder);
  // Zero means the variable is unset. A length at or above the buffer size means the value did not
  // fit, since the call then returns the size it needs. Either way the settings file is skipped.
  if (length == 0 || length >= sizeof folder) return {};
  std::string path(folder, length);
  // The separator is added so that the relative path joins as a child of the folder.
  if (path.back() != '\\') path += '\\';
  return path;
}

void AddFile(RemoteDeviceList& devices, const std::string& path, UserDeviceFiles& files) {
  const FileContents contents = ReadWholeFile(path);
  if (contents.State == FileContents::Status::kMissing) return;
  // A file that is there but cannot be read counts as one that names none.
  ++files.Files;
  if (contents.State == FileContents::Status::kRead) files.Devices += devices.AddUserFile(contents.Bytes);
}
}  // namespace

UserDeviceFiles AddUserDevices(RemoteDeviceList& devices, HMODULE plugin) {
  UserDeviceFiles files;
  const std::string folder = ModuleFolderAnsi(plugin);
  if (!folder.empty()) AddFile(devices, folder + kRelativePath, files);
  const std::string settings = SettingsFolder();
  if (!settings.empty()) AddFile(devices, settings + kSettingsRelativePath, files);
  return files;
}
