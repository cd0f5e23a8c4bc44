#pragma once
// Holding a vendor's library and reading where its software is installed.
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

#include "win32/registry_text.h"
#include "win32/process_end.h"

struct ModuleFreer {
  void operator()(HMODULE module) const {
    if (!ProcessIsEnding()) FreeLibrary(module);
  }
};
using ModuleHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleFreer>;

// Loads a vendor's library from a full path (a drive's or a UNC path),
// with the search that also finds the libraries beside it, which the
// vendor's own dependencies need: the host's restricted search leaves that
// folder out. Anything else (a bare name, a path relative to the current
// folder) is refused with null and ERROR_INVALID_PARAMETER: the system's
// search could resolve it to a file someone planted there.
HMODULE LoadVendorLibrary(const std::string& path);

// The entry point name of module as a function of type Fn; null when the
// library does not export it.
template <class Fn>
Fn ResolveEntry(HMODULE module, const char* name) {
  // Through void*: FARPROC has no arguments, and a direct cast between
  // function types draws a warning for every entry point.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// A folder read from the registry as a prefix for file names: one backslash
// appended unless empty (also when it already ends in one).
std::string ReadRegistryFolder(HKEY root, const char* key, const char* value);
