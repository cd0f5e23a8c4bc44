#include "host/localization/language_folder.h"

#include <windows.h>

#include "host/base/ansi_text.h"
#include "host/base/win_handles.h"

namespace {
struct FindDeleter {
  void operator()(HANDLE search) const { FindClose(search); }
};
using FindHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindDeleter>;

std::wstring FromUtf8(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), static_cast<int>(wide.size()));
  return wide;
}
}  // namespace

std::vector<std::wstring> FindLanguages(const std::wstring& folder) {
  std::vector<std::wstring> languages;
  WIN32_FIND_DATAW found;
  FindHandle search(FindFirstFileW((folder + L"*.ini").c_str(), &found));
  if (search.get() == INVALID_HANDLE_VALUE) {
    search.release();
    return languages;
  }
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) languages.push_back(LanguageNameOf(found.cFileName));
  } while (FindNextFileW(search.get(), &found));
  return languages;
}

LanguageFile ReadLanguageFile(const std::wstring& path) {
  HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return {};
  const KernelHandle file(opened);
  std::string bytes;
  char buffer[16384];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
  return LanguageFile::Parse(bytes);
}

std::optional<std::wstring> LanguageText(const LanguageFile& file, std::string_view section, std::string_view key) {
  const std::optional<std::string> value = file.Value(section, key);
  if (!value) return std::nullopt;
  return file.InAnsiCodePage() ? Widen(*value) : FromUtf8(*value);
}

bool SameLanguageName(std::wstring_view a, std::wstring_view b) {
  return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
         CSTR_EQUAL;
}
