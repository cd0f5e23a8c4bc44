#pragma once
// Holding a vendor's library and reading where its software is installed.
#include <windows.h>

#include <string>

#include "win32/handles.h"
#include "win32/registry_text.h"

// A vendor's library lives in a global of the plug-in: hold it in a
// ModuleHandleLeftAtExit (win32/handles.h), which leaves it to the system
// while the process ends.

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
