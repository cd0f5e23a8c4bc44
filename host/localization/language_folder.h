#pragma once
// The language files beside the program (localization\<language>.ini), as
// UTF-16 text whatever their encoding.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/language_file.h"

// The languages of the "*.ini" files in folder (ending in a backslash), in
// the order the file system lists them.
std::vector<std::wstring> FindLanguages(const std::wstring& folder);
// A missing or unreadable file reads as one without keys.
LanguageFile ReadLanguageFile(const std::wstring& path);
// A value decoded as its file is stored: the ANSI code page, or UTF-8 for a
// file with a byte-order mark.
std::optional<std::wstring> LanguageText(const LanguageFile& file, std::string_view section, std::string_view key);
// Language names compare as the file system compares file names.
bool SameLanguageName(std::wstring_view a, std::wstring_view b);
