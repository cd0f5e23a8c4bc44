#include "plugins/hidremote/devices_file.h"

#include <shlobj.h>

#include <string>

#include "win32/handles.h"
#include "win32/module_path.h"

namespace {
constexpr wchar_t kRelativePath[] = L"HidRemote\\Devices.ini";
constexpr wchar_t kUserRelativePath[] = L"Kestrum\\Drivers\\HidRemote\\Devices.ini";
// A list of devices is a few lines; anything longer is not read past this.
constexpr DWORD kMaxFileSize = 64 * 1024;

std::string ReadSmallFile(const std::wstring& path) {
  KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string text(kMaxFileSize, '\0');
  DWORD read = 0;
  if (!ReadFile(file.get(), text.data(), kMaxFileSize, &read, nullptr)) return {};
  text.resize(read);
  return text;
}
}  // namespace

void AddUserDevices(RemoteDeviceList& devices, HMODULE plugin) {
  const std::wstring folder = ModuleFolder(plugin);
  if (!folder.empty()) devices.AddUserFile(ReadSmallFile(folder + kRelativePath));
  wchar_t appData[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, appData)))
    devices.AddUserFile(ReadSmallFile(std::wstring(appData) + L"\\" + kUserRelativePath));
}
