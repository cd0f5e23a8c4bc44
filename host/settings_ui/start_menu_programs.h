#pragma once
// What the Start menu's shortcuts offer for the menu: the programs among
// their targets, one line per program, sorted by name, each under a name
// that the menu file can store and that no entry and no other line has.
// Names and paths are the menu file's form of them (the system's code page);
// the caller leaves out shortcuts whose texts that form cannot hold.
#include <functional>
#include <string>
#include <vector>

struct StartMenuProgram {
  std::string Name;    // the shortcut's name; on output the entry name to store
  std::string Target;  // the program the shortcut starts
  int Icon = -1;       // the caller's, passed through
};

// The order of names on screen; the default folds ASCII letters.
using NameOrder = std::function<bool(const std::string&, const std::string&)>;
bool AsciiNameOrder(const std::string& a, const std::string& b);

// From the shortcuts found: only programs (*.exe, not an uninstaller, not
// ownProgram itself), one per target (targets compare without regard to
// case; the first name in order wins), sorted by name, each name made
// storable and unique against existingEntries and the lines before it
// ("Player", "Player (2)", ...; names compare as the menu file compares
// them, without regard to ASCII case or surrounding blanks).
std::vector<StartMenuProgram> ProgramsToOffer(std::vector<StartMenuProgram> shortcuts,
                                              const std::vector<std::string>& existingEntries,
                                              const std::string& ownProgram, const NameOrder& order = AsciiNameOrder);

// A shortcut's name as a menu entry name: blanks around it dropped, control
// characters made blanks, square brackets made round (a section name cannot
// hold ']'). Empty when nothing is left.
std::string StorableEntryName(const std::string& name);
