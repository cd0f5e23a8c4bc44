#include "plugins/tuner_common/vendor_library.h"

#include "plugins/tuner_common/folder_prefix.h"

namespace {
bool IsFullPath(const std::string& path) {
  const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool unc = path.size() >= 2 && path[0] == '\\' && path[1] == '\\';
  return drive || unc;
}
}  // namespace

HMODULE LoadVendorLibrary(const std::string& path) {
  if (!IsFullPath(path)) return LoadLibraryA(path.c_str());
  HMODULE module =
      LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
  // Windows without these flags (Windows 7 before KB2533623): the older
  // flag also looks in the library's own folder first.
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

std::string ReadRegistryFolder(HKEY root, const char* key, const char* value) {
  return FolderPrefix(ReadRegistryText(root, key, value));
}
