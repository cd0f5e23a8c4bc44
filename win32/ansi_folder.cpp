/*
 * Tries the folder's exact ANSI spelling, then its short name; the one-argument form falls back to
 * lossy narrowing.
 */
#include "win32/ansi_folder.h"

#include <windows.h>

#include "win32/code_page.h"

bool AnsiFolder(const std::wstring& folder, std::string& ansi) {
  if (NarrowExactly(folder, ansi)) return true;
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(folder.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  // Zero is failure; a result at or past the buffer size means the short name did not fit, taken
  // as none.
  if (length == 0 || length >= shortName.size()) return false;
  shortName.resize(length);
  return NarrowExactly(shortName, ansi);
}

std::string AnsiFolder(const std::wstring& folder) {
  std::string ansi;
  return AnsiFolder(folder, ansi) ? ansi : Narrow(folder);
}
