/*
 * Finds a module's folder by reading its file name into a buffer that doubles until the name fits,
 * then cutting after the last backslash. One template serves the wide and ANSI forms through the
 * two overloads of the name call.
 */
#include "win32/module_path.h"

#include <vector>

namespace {
DWORD ModuleFileName(HMODULE module, wchar_t* buffer, DWORD size) { return GetModuleFileNameW(module, buffer, size); }
DWORD ModuleFileName(HMODULE module, char* buffer, DWORD size) { return GetModuleFileNameA(module, buffer, size); }

template <class Char>
std::basic_string<Char> FolderOf(HMODULE module) {
  std::vector<Char> path(MAX_PATH);
  for (;;) {
    const DWORD length = ModuleFileName(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A name that does not fit comes back cut, its length the buffer's.
    if (length < path.size()) {
      const std::basic_string<Char> file(path.data(), length);
      const size_t slash = file.find_last_of(Char('\\'));
      return slash == std::basic_string<Char>::npos ? std::basic_string<Char>() : file.substr(0, slash + 1);
    }
    // Example: a 300-character path in the 260-slot buffer comes back as 260, so the next pass
    // uses 520.
    path.resize(path.size() * 2);
  }
}
}  // namespace

HMODULE ModuleContaining(const void* address) {
  HMODULE module = nullptr;
  // FROM_ADDRESS makes the call read the pointer as an address inside the module, not as a module
  // name.
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<LPCWSTR>(address), &module)) {
    return nullptr;
  }
  return module;
}

std::wstring ModuleFolder(HMODULE module) { return FolderOf<wchar_t>(module); }
std::string ModuleFolderAnsi(HMODULE module) { return FolderOf<char>(module); }
