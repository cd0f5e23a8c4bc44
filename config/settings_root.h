#pragma once
// The folder that holds everything Kestrum writes: the global Preferences.ini,
// and per receiver Drivers\<driver name>\DuMenu.ini and
// Drivers\<driver name>\Preferences.ini. The start-up picks it (the user's
// application data, or the program's own folder when it runs portable) and
// hands this object to every part that reads or writes settings.
//
// File arguments are relative to the root (backslashes; converted to this
// system's separator). Every call is one whole access: open, read or write,
// close. Nothing is cached. Writes replace the file atomically, so a reader
// never sees half a file and a crash leaves the old one whole.
//
// Failed writes throw UserError("Unable to write to <full path>").
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/user_error.h"
#include "config/config_files.h"

class IniFile;

// Which of a button's two key lists in an entry: what a press sends, or
// what a long press sends.
enum class HotKeyList { Press, Held };

class SettingsRoot {
 public:
  SettingsRoot() = default;
  // folder ends in a separator.
  explicit SettingsRoot(std::string folder) : folder_(std::move(folder)) {}
  // A root that reads folder and keeps nothing: where the user has no
  // folder that can be written, every change is checked and answered as
  // usual and then dropped, so that one message at start says so instead
  // of an error for each file written.
  static SettingsRoot KeepingNothing(std::string folder) {
    SettingsRoot root(std::move(folder));
    root.keepsChanges_ = false;
    return root;
  }
  bool KeepsChanges() const { return keepsChanges_; }

  const std::string& Folder() const { return folder_; }
  // Folder() + relative, with the relative path's backslashes turned into
  // this system's separator.
  std::string FullPath(const std::string& relative) const;

  std::string ReadString(const std::string& file, const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  void WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) const;
  // Decimal or 0x-hex integer; non-zero is true; missing or no number: true.
  bool ReadBool(const std::string& file, const std::string& section, const std::string& key) const;
  void WriteBool(const std::string& file, const std::string& section, const std::string& key, bool value) const;
  // The strict conversion of the preference loaders: a decimal 32-bit integer
  // (leading blanks and sign allowed), nothing when the key is missing, empty
  // or not such a number.
  std::optional<int32_t> ReadInt(const std::string& file, const std::string& section, const std::string& key) const;
  void WriteInt(const std::string& file, const std::string& section, const std::string& key, int32_t value) const;
  // Removes one key; a missing file, section or key is no error.
  void DeleteKey(const std::string& file, const std::string& section, const std::string& key) const;

  // The menu file (DuMenu.ini): one section per entry, in menu order.
  // Section names of the menu file in file order.
  std::vector<std::string> ReadAllMenuEntries(const std::string& menuFile) const;
  // The same without the entries whose Visible reads false.
  std::vector<std::string> ReadVisibleMenuEntries(const std::string& menuFile) const;
  // False, writing nothing, when the entry exists (names compare without
  // regard to case). Otherwise writes ExeFileName then Visible=0, both in one
  // replacement of the file, so the new entry never shows up without its
  // Visible=0. Throws UserError for a name that cannot be a section name
  // (empty or blank, a ']' or a line break), before touching the file.
  bool CreateMenuEntry(const std::string& menuFile, const std::string& name, const std::string& exePath) const;
  // An edited entry, where it stands: oldName's section takes newName,
  // ExeFileName and the hot keys (by button index: a non-empty slot is
  // written, an empty one's key deleted, as SaveHotKeys does); its Visible
  // and its place in the file stay. All in one replacement of the file.
  // False, writing nothing, when newName is another entry's name (in any
  // case; oldName's own name does not count). Every rule CreateMenuEntry
  // applies to a name is checked before the file is touched, so a refused
  // edit or a failed write leaves the entry and its hot keys as they were.
  // heldKeys, the long press's lists, are written the same way; an empty
  // table leaves the held lists the entry has.
  bool ReplaceMenuEntry(const std::string& menuFile, const std::string& oldName, const std::string& newName,
                        const std::string& exePath, const std::vector<std::string>& hotKeys,
                        const std::vector<std::string>& heldKeys = {}) const;
  // Swap the entry with the one above (below) it, in one replacement of the
  // file. False, writing nothing, at the top (bottom) or for an entry the
  // file lacks.
  bool MoveMenuEntryUp(const std::string& menuFile, const std::string& name) const;
  bool MoveMenuEntryDown(const std::string& menuFile, const std::string& name) const;
  void EraseMenuEntry(const std::string& menuFile, const std::string& name) const;
  struct NewEntry {
    std::string Name;
    std::string ExePath;
    // The keys it starts with, by button index; empty slots write nothing.
    std::vector<std::string> HotKeys = {};
    bool Visible = true;
    // The keys of a long press, by button index, likewise.
    std::vector<std::string> HeldKeys = {};
  };
  // Several new entries at the end of the menu file, in order, each with
  // ExeFileName, Visible (1, shown at once, unless told otherwise) and its
  // hot keys, all in one replacement of the file. False, writing nothing, when a name is an entry's already or comes
  // twice (in any case). Every name and path passes CreateMenuEntry's rules
  // before the file is touched: one that cannot be stored refuses the batch.
  bool AddVisibleMenuEntries(const std::string& menuFile, const std::vector<NewEntry>& entries) const;

  // Hot keys. buttonCodes is the active receiver's code for each button index
  // (its size is the button count). table has one slot per button; slots the
  // file does not fill are left as they are; keys that are no index in range
  // are skipped.
  // list: the keys a press sends ("5"), or those of a long press, stored
  // beside them as the index with an L ("5L"); older readers skip those,
  // being no button index.
  void LoadHotKeysByIndex(const std::string& menuFile, const std::string& name, std::vector<std::string>& table,
                          const std::vector<int32_t>& buttonCodes, HotKeyList list = HotKeyList::Press) const;
  // The same with the slot being the button's code instead of its index,
  // as a press looks its keys up; keys whose code is out of range are skipped.
  void LoadHotKeysByCode(const std::string& menuFile, const std::string& name, std::vector<std::string>& table,
                         const std::vector<int32_t>& buttonCodes, HotKeyList list = HotKeyList::Press) const;
  // table is indexed by button index: writes every non-empty slot, deletes the
  // key of every empty one, and deletes every other spelling of a slot's key
  // that LoadHotKeysByIndex reads as that slot ("05", "+5"); keys beyond the table
  // are left alone. The whole table is one replacement of the file: it is
  // saved whole or not at all.
  void SaveHotKeys(const std::string& menuFile, const std::string& name, const std::vector<std::string>& table,
                   HotKeyList list = HotKeyList::Press) const;

 private:
  bool MoveMenuEntry(const std::string& menuFile, const std::string& name,
                     bool (IniFile::*move)(std::string_view section)) const;
  void LoadHotKeys(const std::string& menuFile, const std::string& name, std::vector<std::string>& table, bool byCode,
                   const std::vector<int32_t>& buttonCodes, HotKeyList list) const;
  // The file at path, edited as EditIniFile does; not written where
  // nothing is kept.
  void Edit(const std::string& path, const std::function<bool(IniFile&)>& edit) const;

  std::string folder_;
  bool keepsChanges_ = true;
};
