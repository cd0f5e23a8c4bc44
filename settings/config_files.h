#pragma once
// Kestrum's configuration files: the global Preferences.ini, and per
// receiver Drivers\<driver name>\DuMenu.ini and Drivers\<driver name>\Preferences.ini.
//
// File arguments are relative to the application folder set with SetAppDir
// (backslashes; converted to this system's separator). Every call is one
// whole access: open, read or write, close. Nothing is cached. Writes replace
// the file atomically, so a reader never sees half a file and a crash leaves
// the old one whole.
//
// Failed writes throw UserError("Unable to write to <full path>"); a key-list
// element that is not a decimal integer throws
// UserError("'<text>' is not a valid integer value").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/user_error.h"

// The application folder, ending in a separator.
void SetAppDir(const std::string& appDir);
const std::string& AppDir();
// AppDir() + relative, with the relative path's backslashes turned into
// this system's separator.
std::string FullPath(const std::string& relative);

inline constexpr char kGlobalPreferencesFile[] = "Preferences.ini";

std::string ReadIniString(const std::string& file, const std::string& section,
                          const std::string& key, const std::string& defaultValue);
void WriteIniString(const std::string& file, const std::string& section,
                    const std::string& key, const std::string& value);
// Decimal or 0x-hex integer; non-zero is true; missing or no number: true.
bool ReadIniBool(const std::string& file, const std::string& section, const std::string& key);
void WriteIniBool(const std::string& file, const std::string& section, const std::string& key,
                  bool value);
// The strict conversion of the preference loaders: a decimal 32-bit integer
// (leading blanks and sign allowed), nothing when the key is missing, empty
// or not such a number.
std::optional<int32_t> ReadIniInt(const std::string& file, const std::string& section,
                                  const std::string& key);
void WriteIniInt(const std::string& file, const std::string& section, const std::string& key,
                 int32_t value);
// Removes one key; a missing file, section or key is no error.
void DeleteIniKey(const std::string& file, const std::string& section, const std::string& key);

// The menu file (DuMenu.ini): one section per entry, in menu order.
// Section names of the menu file in file order; with all false, entries
// whose Visible reads false are left out.
std::vector<std::string> ReadMenuEntries(const std::string& menuFile, bool all);
// False, writing nothing, when the entry exists (names compare without
// regard to case). Otherwise writes ExeFileName then Visible=0, both in one
// replacement of the file, so the new entry never shows up without its
// Visible=0. Throws UserError for a name that cannot be a section name
// (empty or blank, a ']' or a line break), before touching the file.
bool CreateMenuEntry(const std::string& menuFile, const std::string& name,
                     const std::string& exePath);
void EraseMenuEntry(const std::string& menuFile, const std::string& name);

// Hot keys. buttonCodes is the active receiver's code for each button index
// (its size is the button count). table has one slot per button; slots the
// file does not fill are left as they are. With byCode the slot is the
// button's code instead of its index; keys that are no index in range, or
// whose code is out of range, are skipped.
void LoadHotKeys(const std::string& menuFile, const std::string& name,
                 std::vector<std::string>& table, bool byCode,
                 const std::vector<int32_t>& buttonCodes);
// table is indexed by button index: writes every non-empty slot, deletes the
// key of every empty one, and deletes every other spelling of a slot's key
// that LoadHotKeys reads as that slot ("05", "+5"); keys beyond the table
// are left alone. The whole
// table is one replacement of the file: it is saved whole or not at all.
void SaveHotKeys(const std::string& menuFile, const std::string& name,
                 const std::vector<std::string>& table);

// A key list ("17,67"): decimal virtual-key codes joined by commas. An empty
// last element is ignored ("17," is one code); any other element that is no
// decimal integer throws UserError naming it.
std::vector<int32_t> ParseKeyList(const std::string& keyList);

// Colour values: 0x00BBGGRR, or 0x80000000 + n for system colour n, stored as
// signed decimal (so system colours are negative).
inline constexpr int32_t kColourNone = 0x1FFFFFFF;
inline constexpr int32_t kColourDefault = 0x20000000;
bool IsSystemColour(int32_t colour);
// The COLOR_ index of a system colour (15 for -2147483633, the button face).
int32_t SystemColourIndex(int32_t colour);
int32_t SystemColour(int32_t index);

// The Boolean encoding: an integer, decimal or with the prefix "0x";
// non-zero is true; nothing when the text is no such number.
std::optional<bool> ParseIniBool(const std::string& text);
