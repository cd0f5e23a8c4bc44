#pragma once
// The test module (test_module.cpp): where the build puts it.
#include <windows.h>

#include <string>

#include "testsupport/build_paths.h"

inline std::wstring TestModulePath() {
  const std::string dir = TestPluginDir();
  return std::wstring(dir.begin(), dir.end()) + L"\\win32_test_module.dll";
}

// Whether module is loaded now, as the handle it had.
inline bool IsLoaded(HMODULE module) {
  return module != nullptr && GetModuleHandleW(TestModulePath().c_str()) == module;
}
