#pragma once
// One INI file held in memory: parse, query, edit, serialize. No file
// access here, so every rule can be tested natively and fuzzed.
//
// The rules are those of the Windows private-profile functions:
// - a line ends at CR or LF; blanks (space, tab, VT, FF, ^Z) around it do
//   not count;
// - a line starting with ';' is a comment;
// - a line starting with '[' and holding a ']' opens a section named by
//   what lies between the '[' and the LAST ']', blanks around it dropped;
//   lines above the first header belong to no section and are never found;
// - any other line is a key: the name before the first '=' and the value
//   after it, blanks around both dropped; a line without '=' is a key with
//   no value, which hides later keys of that name (lookups return the
//   default) and is left out of key lists, as are empty names;
// - names and values end at a NUL byte;
// - names compare without regard to case; queries are trimmed first;
// - with duplicate sections only the first is read or written to, and
//   within a section the first key of a name wins;
// - a value in matching quotes (single or double) reads without them.
//
// Editing keeps every line it does not touch byte for byte, including
// garbage lines and a missing line end at the end of the file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class IniDocument {
 public:
  // A value is read through a buffer of 2048 characters.
  static constexpr size_t kMaxValueLength = 2047;
  // Lists of names are read through a buffer of 16384 bytes: each name and
  // its terminator, plus the list's final terminator. Names that do not fit
  // whole are left out.
  static constexpr size_t kNameListBytes = 16384;

  static IniDocument Parse(std::string_view bytes);
  std::string Serialize() const;

  // The value of a key, nothing when the section, the key or its '=' is
  // missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string ValueOr(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // Every section header in file order, duplicates and empty sections too.
  std::vector<std::string> SectionNames() const;
  // Names of the keys of the first section of that name, in file order.
  std::vector<std::string> KeyNames(std::string_view section) const;
  // A section exists only while it holds at least one key.
  bool HasSection(std::string_view section) const { return !KeyNames(section).empty(); }

  // Replaces the value in place, or appends the key at the end of its
  // section, or appends the section at the end of the file. Leading blanks
  // of the value are dropped. Returns whether the document changed.
  // Requires IsStorableSection(section), IsStorableKey(key) and
  // IsStorableValue(value); returns false without change otherwise.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the first line with that key name from the first section of
  // that name that has one. Returns whether the document changed.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes the first section of that name: its header and every line up
  // to the next header. Returns whether the document changed.
  bool EraseSection(std::string_view section);
  // Gives the first section of that name a new name where it stands: only
  // its header line changes. Requires IsStorableSection(newName). Returns
  // whether the document changed.
  bool RenameSection(std::string_view section, std::string_view newName);
  // Swap the first section of that name, with every line up to the next
  // header, with the section before (after) it: its keys, its comments and
  // the blank lines below it go along. False when there is no such section
  // or none to swap with.
  bool MoveSectionUp(std::string_view section) { return MoveSection(section, Direction::kUp); }
  bool MoveSectionDown(std::string_view section) { return MoveSection(section, Direction::kDown); }

  // What can be written so that it reads back as written: no line break or
  // NUL anywhere, a name that is not blank; a section name without ']'; a
  // key name without '=', not starting with '[' or ';'.
  static bool IsStorableSection(std::string_view section);
  static bool IsStorableKey(std::string_view key);
  static bool IsStorableValue(std::string_view value);

 private:
  enum class Direction { kUp, kDown };
  bool MoveSection(std::string_view section, Direction direction);
  enum class Kind { kBlank, kComment, kSection, kKey };
  struct Line {
    std::string text;    // the line without its line end
    std::string ending;  // the run of CR and LF after it; "" for a last line without one
    Kind kind = Kind::kBlank;
    std::string name;                  // section or key name
    std::optional<std::string> value;  // key value, when the line has '='
  };
  struct Range {
    size_t header;  // index of the section's header line
    size_t end;     // one past its last line
  };

  static Line ParseLine(std::string text, std::string ending);
  std::optional<Range> FindSection(std::string_view trimmedName) const;
  void AppendLine(std::string text);
  void InsertLine(size_t at, std::string text);

  std::string bom_;
  std::vector<Line> lines_;
};

// Blanks of the profile functions: space, tab, LF, VT, FF, CR and ^Z.
bool IsIniBlank(char c);
std::string_view TrimIniBlanks(std::string_view text);
