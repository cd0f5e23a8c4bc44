#include "win32/registry_text.h"

#include <vector>

#include "win32/handles.h"

namespace {
// A registry string may be stored without its terminating NUL, or with
// several; the text ends at the first NUL or at the data's end.
std::string TextOfRegistryData(const std::vector<char>& data) {
  std::string text(data.begin(), data.end());
  return text.substr(0, text.find('\0'));
}

std::string ExpandEnvironment(const std::string& text) {
  DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  for (;;) {
    if (size == 0) return std::string();
    std::vector<char> buffer(size);
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), buffer.data(), size);
    if (needed == 0) return std::string();
    if (needed <= size) return std::string(buffer.data());
    size = needed;
  }
}
}  // namespace

std::string ReadRegistryText(HKEY root, const char* key, const char* value) {
  RegistryKey opened;
  if (RegOpenKeyExA(root, key, 0, KEY_READ, opened.Put()) != ERROR_SUCCESS) return std::string();
  // The value may change between asking its size and reading it: ask again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(opened.get(), value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::string();
    std::vector<char> data(size);
    const LONG read =
        RegQueryValueExA(opened.get(), value, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size);
    if (read == ERROR_MORE_DATA) continue;
    if (read != ERROR_SUCCESS) return std::string();
    data.resize(size);
    if (type == REG_SZ) return TextOfRegistryData(data);
    if (type == REG_EXPAND_SZ) return ExpandEnvironment(TextOfRegistryData(data));
    return std::string();
  }
  return std::string();
}
