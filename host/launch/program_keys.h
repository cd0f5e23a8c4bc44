#pragma once
// Which keys a remote press replays: those of the menu entry whose program
// file is the program in front, and for the buttons that entry leaves
// without keys, those of the section "*", the keys for all programs. An
// entry with AllPrograms=0 turns the keys for all programs off for itself.
//
// Entries match a program by its file: the full path first, compared without
// regard to case or to / versus \; failing that, by the file name alone when
// exactly one entry has that name (a program started from another copy or
// through a link to it).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/settings_root.h"
#include "host/launch/key_tables.h"

// The name of the menu file's section that holds the keys for all programs;
// no entry may take it.
inline constexpr char kAllProgramsSection[] = "*";
// The entry's key that turns the keys for all programs off ("0").
inline constexpr char kAllProgramsKey[] = "AllPrograms";

struct ProgramKeys {
  std::string Entry;        // the section's name
  std::string ProgramFile;  // its ExeFileName
  bool AllPrograms = true;  // the keys for all programs fill its gaps
  // One table per button code; empty when a key list is malformed. Held:
  // the keys of a long press.
  std::vector<KeyTable> Tables;
  std::vector<KeyTable> HeldTables;
  // The message of a malformed key list, reported when the keys are used.
  std::string Error;
};

// Whether two program paths name the same file, and a path's file name.
bool SameProgramFile(const std::string& a, const std::string& b);
std::string ProgramFileName(const std::string& path);

class KeyMaps {
 public:
  KeyMaps() = default;
  KeyMaps(std::vector<ProgramKeys> entries, ProgramKeys allPrograms, bool hasAllPrograms)
      : entries_(std::move(entries)), allPrograms_(std::move(allPrograms)), hasAllPrograms_(hasAllPrograms) {}

  // The entry of the program at path, or null when no entry has it.
  const ProgramKeys* EntryForProgram(const std::string& path) const;
  const ProgramKeys* EntryNamed(const std::string& name) const;
  // The tables a press uses in front of entry's program (null: a program
  // without an entry), one per button code: the entry's own where it has
  // keys, else the keys for all programs unless the entry turns them off.
  // Throws UserError for a malformed key list of a table it needs. list:
  // a press's keys, or a long press's, each filled from its own kind.
  std::vector<KeyTable> TablesFor(const ProgramKeys* entry, HotKeyList list = HotKeyList::Press) const;
  // Whether a long press of code has keys in front of entry's program: then
  // the press waits to tell a short press from a long one. Never throws.
  bool HasHeldKeys(const ProgramKeys* entry, uint32_t code) const;
  bool HasAllPrograms() const { return hasAllPrograms_; }
  const std::vector<ProgramKeys>& Entries() const { return entries_; }

 private:
  std::vector<ProgramKeys> entries_;
  ProgramKeys allPrograms_;
  bool hasAllPrograms_ = false;
};

// Every section of the menu file (hidden entries too: their programs may run)
// with its keys by button code, as the active receiver's codes map them.
KeyMaps LoadKeyMaps(const SettingsRoot& settings, const std::string& menuFile, const std::vector<int32_t>& buttonCodes);
