#include "host/app/dll_search.h"

#include <windows.h>

void RestrictDllSearch() {
  // SetDefaultDllDirectories exists from Windows 7 with KB2533623 on; look it
  // up so Kestrum still starts where it is missing.
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFn>(
      reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) return;
  // The older way: an empty string removes the current folder from the search.
  SetDllDirectoryA("");
}
