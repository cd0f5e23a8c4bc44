/*
 * Reads, queries and edits INI files on disk by path, loading each file fresh for every call. Load
 * reads the whole file, decodes it and parses it into an IniFile, and records whether the file may
 * be written back. IniFile keeps the document's text in the file's own encoding: In converts API
 * text on the way in and Out converts on the way back, so both are needed for any name or value
 * that crosses. Edits go through EditIniFile, which loads the file, applies the callback and
 * replaces the file only when the callback reports a change.
 */
#include "config/ini_file.h"

#include "common/text.h"
#include "common/user_error.h"
#include "config/api_text.h"
#include "config/file_store.h"

namespace {
struct LoadedFile {
  IniFile file;
  bool writable = false;  // read whole, and can be written back as read
};

LoadedFile Load(const std::string& path) {
  const FileContents contents = ReadWholeFile(path);
  // A missing file is an empty document that may be written, so an edit can create the file from
  // nothing.
  if (contents.State == FileContents::Status::kMissing) return {IniFile(), true};
  // A failed read also gives an empty document, so readers see defaults, but it is marked not
  // writable so an edit throws instead of replacing the real file with an empty one.
  if (contents.State == FileContents::Status::kFailed) return {IniFile(), false};
  DecodedFile decoded = DecodeFile(contents.Bytes);
  // Writable only when decoding kept every byte, so writing back cannot alter lines the edit
  // leaves alone.
  return {IniFile(IniDocument::Parse(decoded.Text), decoded.Encoding), decoded.Faithful};
}
}  // namespace

// For ANSI files the document holds the bytes as given; otherwise it holds UTF-8, so API text is
// converted first.
std::string IniFile::In(std::string_view text) const {
  return encoding_ == FileEncoding::kAnsi ? std::string(text) : ApiTextToUtf8(text);
}

std::string IniFile::Out(std::string_view text) const {
  return encoding_ == FileEncoding::kAnsi ? std::string(text) : Utf8ToApiText(text);
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const {
  auto value = doc_.Value(In(section), In(key));
  if (value) return Out(*value);
  return std::nullopt;
}

std::string IniFile::ValueOr(std::string_view section, std::string_view key, std::string_view defaultValue) const {
  auto value = Value(section, key);
  // The default is returned as given and never passed through Out, since it is already API text.
  return value ? *std::move(value) : std::string(defaultValue);
}

std::vector<std::string> IniFile::SectionNames() const {
  std::vector<std::string> names = doc_.SectionNames();
  for (std::string& name : names) name = Out(name);
  return names;
}

std::vector<std::string> IniFile::KeyNames(std::string_view section) const {
  std::vector<std::string> names = doc_.KeyNames(In(section));
  for (std::string& name : names) name = Out(name);
  return names;
}

bool IniFile::HasSection(std::string_view section) const { return doc_.HasSection(In(section)); }

// The value is converted too, so the document's storability checks see the converted text.
bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  return doc_.Set(In(section), In(key), In(value));
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key) { return doc_.DeleteKey(In(section), In(key)); }

bool IniFile::EraseSection(std::string_view section) { return doc_.EraseSection(In(section)); }
bool IniFile::RenameSection(std::string_view section, std::string_view newName) {
  return doc_.RenameSection(In(section), In(newName));
}
bool IniFile::MoveSectionUp(std::string_view section) { return doc_.MoveSectionUp(In(section)); }

bool IniFile::MoveSectionDown(std::string_view section) { return doc_.MoveSectionDown(In(section)); }

std::string IniFile::Serialize() const { return EncodeFile(encoding_, doc_.Serialize()); }

std::string UnableToWriteMessage(const std::string& path) { return FormatOneArg("Unable to write to %s", path); }

// The writable flag is dropped: an unreadable file simply reads as empty.
IniFile ReadIniDocument(const std::string& path) { return Load(path).file; }

std::string IniReadString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& defaultValue) {
  return ReadIniDocument(path).ValueOr(section, key, defaultValue);
}

std::vector<std::string> IniSectionNames(const std::string& path) { return ReadIniDocument(path).SectionNames(); }

std::vector<std::string> IniKeyNames(const std::string& path, const std::string& section) {
  return ReadIniDocument(path).KeyNames(section);
}

void EditIniFile(const std::string& path, const std::function<bool(IniFile&)>& edit) {
  LoadedFile loaded = Load(path);
  // A file that was not read whole must not be replaced by what little of
  // it is known: a menu file would lose its entries and hot keys.
  if (!loaded.writable) throw UserError(UnableToWriteMessage(path));
  // When edit reports no change nothing is written and the file stays as it was.
  if (!edit(loaded.file)) return;
  if (!ReplaceFileAtomically(path, loaded.file.Serialize())) throw UserError(UnableToWriteMessage(path));
}

void IniWriteString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
  // Checked before loading, so a bad name or value throws even for a missing or unreadable file.
  if (!IniDocument::IsStorableSection(section) || !IniDocument::IsStorableKey(key) ||
      !IniDocument::IsStorableValue(value)) {
    throw UserError(UnableToWriteMessage(path));
  }
  EditIniFile(path, [&](IniFile& doc) { return doc.Set(section, key, value); });
}

void IniDeleteKey(const std::string& path, const std::string& section, const std::string& key) {
  EditIniFile(path, [&](IniFile& doc) { return doc.DeleteKey(section, key); });
}

void IniEraseSection(const std::string& path, const std::string& section) {
  EditIniFile(path, [&](IniFile& doc) { return doc.EraseSection(section); });
}
