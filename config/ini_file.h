#pragma once
// INI files on disk, by full path. Every call is one whole access: read the
// file, answer or change it, and for a change replace the file atomically.
// Nothing is cached, so another program's edits are seen at once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_encoding.h"
#include "config/ini_document.h"

// One file's document with the encoding it is stored in. Names and values
// go in and come out in the API's own text (see api_text.h); a file with a
// byte-order mark is held as UTF-8, so that the lines an edit does not touch
// keep every character.
class IniFile {
 public:
  IniFile() = default;
  IniFile(IniDocument document, FileEncoding encoding) : doc_(std::move(document)), encoding_(encoding) {}

  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string ValueOr(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  std::vector<std::string> SectionNames() const;
  std::vector<std::string> KeyNames(std::string_view section) const;
  bool HasSection(std::string_view section) const;
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool EraseSection(std::string_view section);
  bool RenameSection(std::string_view section, std::string_view newName);
  bool MoveSectionUp(std::string_view section);
  bool MoveSectionDown(std::string_view section);

  FileEncoding Encoding() const { return encoding_; }
  // The file's bytes, in its own encoding.
  std::string Serialize() const;

 private:
  std::string In(std::string_view text) const;
  std::string Out(std::string_view text) const;

  IniDocument doc_;
  FileEncoding encoding_ = FileEncoding::kAnsi;
};

// A missing file reads as an empty one; so, for reading, does one that
// cannot be read, which EditIniFile refuses to write over.
IniFile ReadIniDocument(const std::string& path);

std::string IniReadString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& defaultValue);
std::vector<std::string> IniSectionNames(const std::string& path);
std::vector<std::string> IniKeyNames(const std::string& path, const std::string& section);

// Applies edit to the file's document and, when edit reports a change,
// writes the file back in its encoding. Throws UserError("Unable to write
// to <path>") when the file exists but cannot be read (it is then never
// taken for empty), cannot be written back as it was read, or the write
// fails; the file on disk is then the old one, whole.
void EditIniFile(const std::string& path, const std::function<bool(IniFile&)>& edit);

// Throws UserError("Unable to write to <path>") also for a name or value
// that could not be read back as written (a line break, a ']' in a section
// name, '=' in a key name, a blank name).
void IniWriteString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value);
// A missing key or section is no error.
void IniDeleteKey(const std::string& path, const std::string& section, const std::string& key);
void IniEraseSection(const std::string& path, const std::string& section);

std::string UnableToWriteMessage(const std::string& path);
