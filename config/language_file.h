#pragma once
// A language file (localization\<language>.ini) held in memory. Such a file
// is text in the system's ANSI code page, or carries a byte-order mark
// (UTF-8, or UTF-16 as Notepad saves "Unicode"); a marked file reads the
// same on every system, whatever its code page. The INI rules are those of
// the configuration files.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_encoding.h"
#include "config/ini_document.h"

class LanguageFile {
 public:
  LanguageFile() = default;  // no file: every key is missing
  static LanguageFile Parse(std::string_view bytes);

  // The stored value: bytes in the ANSI code page when InAnsiCodePage(),
  // UTF-8 otherwise. Nothing when the section or key is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  bool InAnsiCodePage() const { return encoding_ == FileEncoding::kAnsi; }

 private:
  IniDocument document_;
  FileEncoding encoding_ = FileEncoding::kAnsi;
};

// The language a file holds: its name up to the first ".".
std::wstring LanguageNameOf(std::wstring_view fileName);

// The language to preselect among names (in the order the files were found):
// the stored one, else "English", else the first. Names are compared with
// sameName (the file system's rule: without regard to case). Requires a
// non-empty list.
template <typename SameName>
size_t PreselectedLanguage(const std::vector<std::wstring>& names, std::wstring_view stored, SameName sameName) {
  for (std::wstring_view wanted : {stored, std::wstring_view(L"English")}) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (sameName(names[i], wanted)) return i;
    }
  }
  return 0;
}
