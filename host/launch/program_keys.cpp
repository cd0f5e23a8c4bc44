/*
 * Loads the key tables of every menu section, holding the "*" section apart, and picks the tables
 * for the program in front. Lookup matches entries by their normalized path or by their file name.
 * TablesFor then fills an entry's empty button codes from "*". A malformed key list is stored as
 * text and thrown only when TablesFor needs that entry.
 */
#include "host/launch/program_keys.h"

#include <algorithm>

#include "common/text.h"
#include "common/user_error.h"
#include "config/settings_root.h"
#include "config/value_encodings.h"

namespace {

// Trims control characters, lowercases ASCII and turns / into \, so "C:/Games/X.EXE" and
// "c:\games\x.exe" compare equal.
std::string Normalized(const std::string& path) {
  std::string text = ToLowerAscii(TrimControls(path));
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

ProgramKeys LoadEntry(const SettingsRoot& settings, const std::string& menuFile, const std::string& name,
                      const std::vector<int32_t>& buttonCodes) {
  ProgramKeys keys;
  keys.Entry = name;
  keys.ProgramFile = settings.ReadString(menuFile, name, "ExeFileName", "");
  const std::string allPrograms = settings.ReadString(menuFile, name, kAllProgramsKey, "");
  // Only a value that parses as false turns the keys for all programs off; a missing or
  // unparseable value leaves them on.
  keys.AllPrograms = allPrograms.empty() || ParseIniBool(allPrograms).value_or(true);
  std::vector<std::string> keyLists(buttonCodes.size());
  std::vector<std::string> heldLists(buttonCodes.size());
  settings.LoadHotKeysByCode(menuFile, name, keyLists, buttonCodes);
  settings.LoadHotKeysByCode(menuFile, name, heldLists, buttonCodes, HotKeyList::Held);
  try {
    keys.Tables = PrepareTables(keyLists);
    keys.HeldTables = PrepareTables(heldLists);
  } catch (const UserError& error) {
    // Kept to be reported when these keys are wanted: one broken entry must
    // not silence the remote in front of every other program.
    keys.Error = error.what();
    // Both lists are cleared, since Tables may already be set when HeldTables threw.
    keys.Tables.clear();
    keys.HeldTables.clear();
  }
  return keys;
}

void ThrowIfBroken(const ProgramKeys& keys) {
  if (!keys.Error.empty()) throw UserError(keys.Error);
}

}  // namespace

bool SameProgramFile(const std::string& a, const std::string& b) {
  const std::string left = Normalized(a);
  // An empty or all-control path never matches, not even another empty one.
  return !left.empty() && left == Normalized(b);
}

std::string ProgramFileName(const std::string& path) {
  const std::string normal = Normalized(path);
  const size_t slash = normal.find_last_of('\\');
  return slash == std::string::npos ? normal : normal.substr(slash + 1);
}

const ProgramKeys* KeyMaps::EntryForProgram(const std::string& path) const {
  // The full-path pass comes first, so an exact match wins even when other entries share its file
  // name.
  if (Normalized(path).empty()) return nullptr;
  for (const ProgramKeys& entry : entries_) {
    if (SameProgramFile(entry.ProgramFile, path)) return &entry;
  }
  const std::string name = ProgramFileName(path);
  const ProgramKeys* found = nullptr;
  for (const ProgramKeys& entry : entries_) {
    if (ProgramFileName(entry.ProgramFile) != name) continue;
    if (found) return nullptr;  // two entries have that name: neither is meant
    found = &entry;
  }
  return found;
}

const ProgramKeys* KeyMaps::EntryNamed(const std::string& name) const {
  for (const ProgramKeys& entry : entries_) {
    if (EqualsIgnoreCase(entry.Entry, name)) return &entry;
  }
  return nullptr;
}

std::vector<KeyTable> KeyMaps::TablesFor(const ProgramKeys* entry, HotKeyList list) const {
  const auto of = [list](const ProgramKeys& keys) -> const std::vector<KeyTable>& {
    return list == HotKeyList::Held ? keys.HeldTables : keys.Tables;
  };
  // The "*" keys apply to a program without an entry, or to an entry that has not turned them off,
  // and only when "*" exists.
  const bool withAll = hasAllPrograms_ && (!entry || entry->AllPrograms);
  // This throws before any table is built, even when the broken tables would only fill gaps.
  if (entry) ThrowIfBroken(*entry);
  if (withAll) ThrowIfBroken(allPrograms_);
  std::vector<KeyTable> tables = entry ? of(*entry) : std::vector<KeyTable>();
  if (!withAll) return tables;
  const std::vector<KeyTable>& all = of(allPrograms_);
  // When the entry has 2 tables and "*" has 4, the result has 4: codes 2 and 3 come from "*", and
  // codes 0 and 1 do too wherever the entry's own table is empty.
  if (tables.size() < all.size()) tables.resize(all.size());
  for (size_t code = 0; code < all.size(); ++code) {
    if (tables[code].Codes.empty()) tables[code] = all[code];
  }
  return tables;
}

bool KeyMaps::HasHeldKeys(const ProgramKeys* entry, uint32_t code) const {
  const auto has = [code](const ProgramKeys& keys) {
    return code < keys.HeldTables.size() && !keys.HeldTables[code].Codes.empty();
  };
  const bool withAll = hasAllPrograms_ && (!entry || entry->AllPrograms);
  // A broken entry has empty held tables, so it answers false here instead of throwing.
  return (entry && has(*entry)) || (withAll && has(allPrograms_));
}

KeyMaps LoadKeyMaps(const SettingsRoot& settings, const std::string& menuFile,
                    const std::vector<int32_t>& buttonCodes) {
  std::vector<ProgramKeys> entries;
  ProgramKeys allPrograms;
  bool hasAllPrograms = false;
  for (const std::string& name : settings.ReadAllMenuEntries(menuFile)) {
    if (name == kAllProgramsSection) {
      allPrograms = LoadEntry(settings, menuFile, name, buttonCodes);
      hasAllPrograms = true;
      continue;
    }
    entries.push_back(LoadEntry(settings, menuFile, name, buttonCodes));
  }
  return KeyMaps(std::move(entries), std::move(allPrograms), hasAllPrograms);
}
