/*
 * Lists and reads the language files of one folder and decodes their values to UTF-16, so callers
 * never see the files' encodings. FindLanguages gives the names that ReadLanguageFile's path is
 * then built from, and SameLanguageName is the one comparison used to match such names.
 */
#include "host/localization/language_folder.h"

#include <windows.h>

#include "win32/code_page.h"
#include "win32/handles.h"

std::vector<std::wstring> FindLanguages(const std::wstring& folder) {
  std::vector<std::wstring> languages;
  WIN32_FIND_DATAW found;
  // Only plain files count; a directory whose name ends in ".ini" is skipped. A failed search,
  // including one with no match, gives an empty list.
  const FindHandle search(FindFirstFileW((folder + L"*.ini").c_str(), &found));
  if (!search) return languages;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) languages.push_back(LanguageNameOf(found.cFileName));
  } while (FindNextFileW(search.get(), &found));
  return languages;
}

LanguageFile ReadLanguageFile(const std::wstring& path) {
  // Every kind of sharing is allowed so that a file open in an editor can still be read.
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  std::string bytes;
  char buffer[16384];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return LanguageFile::Parse(bytes);
}

std::optional<std::wstring> LanguageText(const LanguageFile& file, std::string_view section, std::string_view key) {
  const std::optional<std::string> value = file.Value(section, key);
  if (!value) return std::nullopt;
  return Widen(*value, file.InAnsiCodePage() ? CP_ACP : CP_UTF8);
}

// TRUE makes the ordinal comparison ignore case: "english" and "English" are the same language.
bool SameLanguageName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}
