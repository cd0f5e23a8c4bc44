/*
 * Answers each INI call from a fresh read of the file, parsed by IniDocument. Reads query that
 * parsed copy and then drop it. Changes go through EditIniFile, which serializes the edited
 * document and hands it to ReplaceFileAtomically. Nothing is kept between calls.
 */
#include "settings/ini_file.h"

#include "common/text.h"
#include "common/user_error.h"
#include "settings/file_store.h"

std::string UnableToWriteMessage(const std::string& path) {
  return FormatOneArg("Unable to write to %s", path);
}

IniDocument ReadIniDocument(const std::string& path) {
  // A missing or unreadable file parses as an empty string, the same as an empty file.
  const auto bytes = ReadWholeFile(path);
  return IniDocument::Parse(bytes ? *bytes : std::string());
}

std::string IniReadString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& defaultValue) {
  return ReadIniDocument(path).ValueOr(section, key, defaultValue);
}

std::vector<std::string> IniSectionNames(const std::string& path) {
  return ReadIniDocument(path).SectionNames();
}

std::vector<std::string> IniKeyNames(const std::string& path, const std::string& section) {
  return ReadIniDocument(path).KeyNames(section);
}

void EditIniFile(const std::string& path, const std::function<bool(IniDocument&)>& edit) {
  IniDocument doc = ReadIniDocument(path);
  // When edit returns false, the file is not rewritten at all, so no write error can arise.
  if (!edit(doc)) return;
  // ReplaceFileAtomically leaves the old file whole on failure, so the throw reports an unchanged
  // file.
  if (!ReplaceFileAtomically(path, doc.Serialize())) throw UserError(UnableToWriteMessage(path));
}

void IniWriteString(const std::string& path, const std::string& section,
                    const std::string& key, const std::string& value) {
  // Checked before the file is read; rejected input throws the same message as a failed write and
  // never touches the file.
  if (!IniDocument::IsStorableSection(section) || !IniDocument::IsStorableKey(key) ||
      !IniDocument::IsStorableValue(value)) {
    throw UserError(UnableToWriteMessage(path));
  }
  // Capturing by reference holds because EditIniFile calls the lambda before it returns.
  EditIniFile(path, [&](IniDocument& doc) { return doc.Set(section, key, value); });
}

void IniDeleteKey(const std::string& path, const std::string& section, const std::string& key) {
  EditIniFile(path, [&](IniDocument& doc) { return doc.DeleteKey(section, key); });
}

void IniEraseSection(const std::string& path, const std::string& section) {
  EditIniFile(path, [&](IniDocument& doc) { return doc.EraseSection(section); });
}
