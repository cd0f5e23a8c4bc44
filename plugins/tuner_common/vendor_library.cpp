#include "plugins/tuner_common/vendor_library.h"

#include "plugins/tuner_common/folder_prefix.h"

HMODULE LoadVendorLibrary(const std::string& path) {
  if (!IsFullPath(path)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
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
