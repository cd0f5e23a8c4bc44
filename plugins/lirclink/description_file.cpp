#include "plugins/lirclink/description_file.h"

#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

namespace {
struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using UniqueKey = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// The value's bytes up to its first NUL: a registry text need not end in one.
std::string TextOf(const std::vector<char>& bytes) {
  std::string text(bytes.begin(), bytes.end());
  return text.substr(0, text.find('\0'));
}

std::string Expand(const std::string& text) {
  DWORD size = ExpandEnvironmentStringsA(text.c_str(), nullptr, 0);
  // The needed size can grow if the environment changes between the calls.
  for (int attempt = 0; attempt < 3 && size > 0; ++attempt) {
    std::vector<char> expanded(size);
    const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), expanded.data(), size);
    if (needed == 0) return {};
    if (needed <= size) return TextOf(expanded);
    size = needed;
  }
  return {};
}
}  // namespace

std::string FindDescriptionFile() {
  HKEY opened = nullptr;
  if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Lirc", 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
  const UniqueKey key(opened);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExA(key.get(), "conf", nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return {};
  if (type != REG_SZ && type != REG_EXPAND_SZ) return {};
  std::vector<char> bytes(size);
  if (size > 0 &&
      RegQueryValueExA(key.get(), "conf", nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &size) != ERROR_SUCCESS)
    return {};
  bytes.resize(size);
  if (type == REG_EXPAND_SZ) return Expand(TextOf(bytes));
  if (type == REG_SZ) return TextOf(bytes);
  return {};
}
