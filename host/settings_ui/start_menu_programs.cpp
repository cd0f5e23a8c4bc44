/*
 * Turns raw shortcuts into lines the menu file can take. Targets that are not offered programs are
 * dropped, names are made storable, and the rest are sorted by the given order. Duplicate targets
 * keep only their first line in that order, and each name gets a numeric suffix until it clashes
 * with no existing entry and no earlier line.
 */
#include "host/settings_ui/start_menu_programs.h"

#include <algorithm>

#include "common/text.h"
#include "config/ini_document.h"

namespace {
// The file name of a path, after its last separator.
std::string FileNameOf(const std::string& path) {
  // Both separators count; a path with neither is all file name.
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool EndsWithIgnoreCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && EqualsIgnoreCase(std::string_view(text).substr(text.size() - end.size()), end);
}

// Only a program can be a menu entry; of programs, an uninstaller
// (unins000.exe, uninstall.exe, uninst.exe) is no one's choice from the sofa.
bool IsOfferedProgram(const std::string& target, const std::string& ownProgram) {
  const std::string file = FileNameOf(target);
  // A file of ".exe" alone has no name; this size check also lets ProgramsToOffer strip four
  // characters and still keep one.
  if (file.size() <= 4 || !EndsWithIgnoreCase(file, ".exe")) return false;
  // A prefix test on the lowered name: "Uninstall.exe" becomes "uninstall.exe" and is dropped.
  if (ToLowerAscii(file).rfind("unins", 0) == 0) return false;
  // An empty ownProgram means the program's own path is unknown, so nothing is left out for it.
  if (!ownProgram.empty() && EqualsIgnoreCase(target, ownProgram)) return false;
  return IniDocument::IsStorableValue(target);
}

bool IsTaken(const std::string& name, const std::vector<std::string>& taken) {
  const std::string_view trimmed = TrimControls(name);
  return std::any_of(taken.begin(), taken.end(),
                     [&](const std::string& other) { return EqualsIgnoreCase(TrimControls(other), trimmed); });
}
}  // namespace

bool AsciiNameOrder(const std::string& a, const std::string& b) {
  const std::string lowerA = ToLowerAscii(a), lowerB = ToLowerAscii(b);
  // Folding ASCII case first and falling back to the exact bytes gives a strict order even for
  // "ABC" and "abc".
  return lowerA != lowerB ? lowerA < lowerB : a < b;
}

std::string StorableEntryName(const std::string& name) {
  std::string storable;
  for (const char c : name) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || code == 127) {
      storable += ' ';
    } else if (c == '[') {
      storable += '(';
    } else if (c == ']') {
      storable += ')';
    } else {
      storable += c;
    }
  }
  const std::string_view trimmed = TrimControls(storable);
  // A name the menu file rejects as a section comes back empty, the same as an empty name.
  return IniDocument::IsStorableSection(trimmed) ? std::string(trimmed) : std::string();
}

std::vector<StartMenuProgram> ProgramsToOffer(std::vector<StartMenuProgram> shortcuts,
                                              const std::vector<std::string>& existingEntries,
                                              const std::string& ownProgram, const NameOrder& order) {
  std::vector<StartMenuProgram> programs;
  for (StartMenuProgram& shortcut : shortcuts) {
    if (!IsOfferedProgram(shortcut.Target, ownProgram)) continue;
    shortcut.Name = StorableEntryName(shortcut.Name);
    if (shortcut.Name.empty()) {
      // A shortcut without a name of its own goes by its program's.
      const std::string file = FileNameOf(shortcut.Target);
      // A name that is blank after cleaning falls back to the file name, so a blank name with
      // target "player.exe" becomes "player".
      shortcut.Name = StorableEntryName(file.substr(0, file.size() - 4));
    }
    if (!shortcut.Name.empty()) programs.push_back(std::move(shortcut));
  }
  // A stable sort keeps shortcuts with equal names in the order they were found.
  std::stable_sort(programs.begin(), programs.end(),
                   [&](const StartMenuProgram& a, const StartMenuProgram& b) { return order(a.Name, b.Name); });

  std::vector<StartMenuProgram> offered;
  std::vector<std::string> taken = existingEntries;
  for (StartMenuProgram& program : programs) {
    // Duplicates are removed after sorting, so of two shortcuts to one target the name first in
    // order stays.
    const bool seen = std::any_of(offered.begin(), offered.end(), [&](const StartMenuProgram& other) {
      return EqualsIgnoreCase(other.Target, program.Target);
    });
    if (seen) continue;
    std::string name = program.Name;
    // The suffix is built on the original name each time: "Player" taken gives "Player (2)", and
    // if that is taken too, "Player (3)".
    for (int n = 2; IsTaken(name, taken); ++n) name = program.Name + " (" + std::to_string(n) + ")";
    taken.push_back(name);
    program.Name = std::move(name);
    offered.push_back(std::move(program));
  }
  return offered;
}
