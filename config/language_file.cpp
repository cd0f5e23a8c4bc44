/*
 * Decodes a language file's bytes, parses them as INI and keeps the encoding, so callers know
 * whether values are ANSI bytes or UTF-8.
 */
#include "config/language_file.h"

LanguageFile LanguageFile::Parse(std::string_view bytes) {
  DecodedFile decoded = DecodeFile(bytes);
  LanguageFile file;
  file.document_ = IniDocument::Parse(decoded.Text);
  file.encoding_ = decoded.Encoding;
  return file;
}

std::optional<std::string> LanguageFile::Value(std::string_view section, std::string_view key) const {
  return document_.Value(section, key);
}

std::wstring LanguageNameOf(std::wstring_view fileName) {
  // Without a dot, find gives npos and the whole name is returned.
  return std::wstring(fileName.substr(0, fileName.find(L'.')));
}
