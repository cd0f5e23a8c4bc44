#include "config/settings_root.h"

#include <algorithm>
#include <filesystem>

#include "common/text.h"
#include "config/ini_file.h"
#include "config/value_encodings.h"

namespace {
constexpr char kExeFileNameKey[] = "ExeFileName";
constexpr char kVisibleKey[] = "Visible";

bool IsEntryKey(const std::string& key) {
  return EqualsIgnoreCase(key, kExeFileNameKey) || EqualsIgnoreCase(key, kVisibleKey);
}

// The button index a key of an entry names: what LoadHotKeysByIndex reads it as
// ("5", but also "05", "+5" or " 5"); nothing for ExeFileName, Visible and
// anything that is no decimal number.
std::optional<int64_t> HotKeySlotOfKey(const std::string& key, HotKeyList list = HotKeyList::Press) {
  if (IsEntryKey(key)) return std::nullopt;
  std::string number = key;
  if (list == HotKeyList::Held) {
    // Key names compare without regard to case, as Windows' INI functions do.
    if (number.empty() || (number.back() != 'L' && number.back() != 'l')) return std::nullopt;
    number.pop_back();
  }
  const auto index = ParseStrictInt(number);
  if (!index) return std::nullopt;
  return *index;
}

std::string HotKeyName(size_t slot, HotKeyList list) {
  return std::to_string(slot) + (list == HotKeyList::Held ? "L" : "");
}

bool VisibleIn(const IniFile& doc, const std::string& entry) {
  const auto value = doc.Value(entry, kVisibleKey);
  return !value || ParseIniBool(*value).value_or(true);
}

// The rules a new entry's name and program path must pass before anything is
// written: a name that could not be read back as the same section is refused
// with its own message, a path that could not be stored as a fail to write.
void CheckStorableEntry(const std::string& path, const std::string& name, const std::string& exePath) {
  if (!IniDocument::IsStorableSection(name)) {
    throw UserError(
        FormatOneArg("'%s' cannot be a menu entry name: it must not be blank or hold ']' or a line break", name));
  }
  if (!IniDocument::IsStorableValue(exePath)) throw UserError(UnableToWriteMessage(path));
}

// A new entry's section at the end of the file: ExeFileName, then Visible,
// hidden unless told otherwise.
void AppendEntry(IniFile& doc, const std::string& name, const std::string& exePath, bool visible = false) {
  // A header left without keys would keep the new entry in its place, and
  // once it is gone a later header of the same name would take its part:
  // every one goes, so the entry stands last with only its own keys.
  while (doc.EraseSection(name)) {
  }
  doc.Set(name, kExeFileNameKey, exePath);
  doc.Set(name, kVisibleKey, visible ? "1" : "0");
}

void CheckStorableKeys(const std::string& path, const std::vector<std::string>& hotKeys) {
  if (!std::all_of(hotKeys.begin(), hotKeys.end(), IniDocument::IsStorableValue)) {
    throw UserError(UnableToWriteMessage(path));
  }
}

// table is indexed by button index: every non-empty slot is written, every
// empty one's key deleted. Returns whether the document changed.
bool WriteHotKeyTable(IniFile& doc, const std::string& name, const std::vector<std::string>& table,
                      HotKeyList list = HotKeyList::Press) {
  bool changed = false;
  // Every other spelling that loads as a slot ("05", "+5") goes, or it
  // would bring back a cleared hot key, or override the one saved.
  for (const std::string& key : doc.KeyNames(name)) {
    const auto slot = HotKeySlotOfKey(key, list);
    if (!slot || *slot < 0 || *slot >= static_cast<int64_t>(table.size())) continue;
    if (key == HotKeyName(static_cast<size_t>(*slot), list)) continue;
    while (doc.DeleteKey(name, key)) changed = true;
  }
  for (size_t i = 0; i < table.size(); ++i) {
    const std::string key = HotKeyName(i, list);
    if (!table[i].empty()) {
      changed |= doc.Set(name, key, table[i]);
      continue;
    }
    // A duplicate line of the key would otherwise surface in its place.
    while (doc.DeleteKey(name, key)) changed = true;
  }
  return changed;
}
}  // namespace

std::string SettingsRoot::FullPath(const std::string& relative) const {
  std::string local = relative;
  std::replace(local.begin(), local.end(), '\\', static_cast<char>(std::filesystem::path::preferred_separator));
  return folder_ + local;
}

std::string SettingsRoot::ReadString(const std::string& file, const std::string& section, const std::string& key,
                                     const std::string& defaultValue) const {
  return IniReadString(FullPath(file), section, key, defaultValue);
}

void SettingsRoot::WriteString(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& value) const {
  if (keepsChanges_) IniWriteString(FullPath(file), section, key, value);
}

bool SettingsRoot::ReadBool(const std::string& file, const std::string& section, const std::string& key) const {
  const auto value = ReadIniDocument(FullPath(file)).Value(section, key);
  return !value || ParseIniBool(*value).value_or(true);
}

void SettingsRoot::WriteBool(const std::string& file, const std::string& section, const std::string& key,
                             bool value) const {
  WriteString(file, section, key, value ? "1" : "0");
}

std::optional<int32_t> SettingsRoot::ReadInt(const std::string& file, const std::string& section,
                                             const std::string& key) const {
  const auto value = ReadIniDocument(FullPath(file)).Value(section, key);
  if (!value) return std::nullopt;
  return ParseStrictInt(*value);
}

void SettingsRoot::WriteInt(const std::string& file, const std::string& section, const std::string& key,
                            int32_t value) const {
  WriteString(file, section, key, std::to_string(value));
}

void SettingsRoot::DeleteKey(const std::string& file, const std::string& section, const std::string& key) const {
  if (keepsChanges_) IniDeleteKey(FullPath(file), section, key);
}

std::vector<std::string> SettingsRoot::ReadAllMenuEntries(const std::string& menuFile) const {
  return ReadIniDocument(FullPath(menuFile)).SectionNames();
}

std::vector<std::string> SettingsRoot::ReadVisibleMenuEntries(const std::string& menuFile) const {
  const IniFile doc = ReadIniDocument(FullPath(menuFile));
  std::vector<std::string> entries = doc.SectionNames();
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [&](const std::string& e) { return !VisibleIn(doc, e); }),
      entries.end());
  return entries;
}

bool SettingsRoot::CreateMenuEntry(const std::string& menuFile, const std::string& name,
                                   const std::string& exePath) const {
  const std::string path = FullPath(menuFile);
  CheckStorableEntry(path, name, exePath);
  bool created = false;
  Edit(path, [&](IniFile& doc) {
    if (doc.HasSection(name)) return false;
    AppendEntry(doc, name, exePath);
    created = true;
    return true;
  });
  return created;
}

bool SettingsRoot::ReplaceMenuEntry(const std::string& menuFile, const std::string& oldName, const std::string& newName,
                                    const std::string& exePath, const std::vector<std::string>& hotKeys,
                                    const std::vector<std::string>& heldKeys) const {
  const std::string path = FullPath(menuFile);
  CheckStorableEntry(path, newName, exePath);
  CheckStorableKeys(path, hotKeys);
  CheckStorableKeys(path, heldKeys);
  bool replaced = false;
  Edit(path, [&](IniFile& doc) {
    // The file drops the blanks around a section name: " Radio " is "Radio".
    const bool ownName = EqualsIgnoreCase(TrimControls(oldName), TrimControls(newName));
    if (!ownName && doc.HasSection(newName)) return false;
    if (!doc.HasSection(oldName)) {
      // Gone from the file meanwhile (a hand edit): the edit makes it anew.
      AppendEntry(doc, newName, exePath);
    } else if (!ownName) {
      // Headers of the new name left without keys would take the entry's
      // part once renamed (the first header of a name is the one read).
      while (doc.EraseSection(newName)) {
      }
    }
    doc.RenameSection(oldName, newName);
    doc.Set(newName, kExeFileNameKey, exePath);
    WriteHotKeyTable(doc, newName, hotKeys);
    WriteHotKeyTable(doc, newName, heldKeys, HotKeyList::Held);
    replaced = true;
    return true;
  });
  return replaced;
}

bool SettingsRoot::MoveMenuEntryUp(const std::string& menuFile, const std::string& name) const {
  return MoveMenuEntry(menuFile, name, &IniFile::MoveSectionUp);
}

bool SettingsRoot::MoveMenuEntryDown(const std::string& menuFile, const std::string& name) const {
  return MoveMenuEntry(menuFile, name, &IniFile::MoveSectionDown);
}

bool SettingsRoot::MoveMenuEntry(const std::string& menuFile, const std::string& name,
                                 bool (IniFile::*move)(std::string_view section)) const {
  bool moved = false;
  Edit(FullPath(menuFile), [&](IniFile& doc) { return moved = (doc.*move)(name); });
  return moved;
}

bool SettingsRoot::AddVisibleMenuEntries(const std::string& menuFile, const std::vector<NewEntry>& entries) const {
  const std::string path = FullPath(menuFile);
  for (const NewEntry& entry : entries) {
    CheckStorableEntry(path, entry.Name, entry.ExePath);
    CheckStorableKeys(path, entry.HotKeys);
    CheckStorableKeys(path, entry.HeldKeys);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    for (size_t k = 0; k < i; ++k) {
      // The file drops the blanks around a section name: " Radio " is "Radio".
      if (EqualsIgnoreCase(TrimControls(entries[i].Name), TrimControls(entries[k].Name))) return false;
    }
  }
  bool added = false;
  Edit(path, [&](IniFile& doc) {
    for (const NewEntry& entry : entries) {
      if (doc.HasSection(entry.Name)) return false;
    }
    for (const NewEntry& entry : entries) {
      AppendEntry(doc, entry.Name, entry.ExePath, entry.Visible);
      WriteHotKeyTable(doc, entry.Name, entry.HotKeys);
      WriteHotKeyTable(doc, entry.Name, entry.HeldKeys, HotKeyList::Held);
    }
    added = !entries.empty();
    return added;
  });
  return added;
}

void SettingsRoot::EraseMenuEntry(const std::string& menuFile, const std::string& name) const {
  if (keepsChanges_) IniEraseSection(FullPath(menuFile), name);
}

void SettingsRoot::LoadHotKeysByIndex(const std::string& menuFile, const std::string& name,
                                      std::vector<std::string>& table, const std::vector<int32_t>& buttonCodes,
                                      HotKeyList list) const {
  LoadHotKeys(menuFile, name, table, false, buttonCodes, list);
}

void SettingsRoot::LoadHotKeysByCode(const std::string& menuFile, const std::string& name,
                                     std::vector<std::string>& table, const std::vector<int32_t>& buttonCodes,
                                     HotKeyList list) const {
  LoadHotKeys(menuFile, name, table, true, buttonCodes, list);
}

void SettingsRoot::LoadHotKeys(const std::string& menuFile, const std::string& name, std::vector<std::string>& table,
                               bool byCode, const std::vector<int32_t>& buttonCodes, HotKeyList list) const {
  const IniFile doc = ReadIniDocument(FullPath(menuFile));
  const auto count = static_cast<int64_t>(buttonCodes.size());
  for (const std::string& key : doc.KeyNames(name)) {
    const auto index = HotKeySlotOfKey(key, list);
    if (!index || *index < 0 || *index >= count) continue;
    int64_t slot = *index;
    if (byCode) {
      slot = buttonCodes[static_cast<size_t>(*index)];
      if (slot < 0 || slot >= count) continue;
    }
    if (slot >= static_cast<int64_t>(table.size())) continue;
    table[static_cast<size_t>(slot)] = doc.ValueOr(name, key, "");
  }
}

void SettingsRoot::SaveHotKeys(const std::string& menuFile, const std::string& name,
                               const std::vector<std::string>& table, HotKeyList list) const {
  const std::string path = FullPath(menuFile);
  if (!IniDocument::IsStorableSection(name) || !std::all_of(table.begin(), table.end(), IniDocument::IsStorableValue)) {
    throw UserError(UnableToWriteMessage(path));
  }
  Edit(path, [&](IniFile& doc) { return WriteHotKeyTable(doc, name, table, list); });
}

void SettingsRoot::Edit(const std::string& path, const std::function<bool(IniFile&)>& edit) const {
  if (keepsChanges_) {
    EditIniFile(path, edit);
    return;
  }
  IniFile doc = ReadIniDocument(path);
  edit(doc);
}
