#include "host/app/dll_search.h"

#include <windows.h>

#include "win32/resolve_export.h"

void RestrictDllSearch() {
  // SetDefaultDllDirectories exists from Windows 7 with KB2533623 on; look it
  // up so Kestrum still starts where it is missing.
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const auto setDefault =
      ResolveExport<SetDefaultDllDirectoriesFn>(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
  if (setDefault && setDefault(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) return;
  // The older way: an empty string removes the current folder from the search.
  SetDllDirectoryA("");
}
