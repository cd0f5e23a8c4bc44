#pragma once
// Rules for the names of menu entries that the settings window enforces.
#include <string>
#include <vector>

// Whether renaming oldName to newName would give the name of another entry
// of entries. Names compare without regard to letter case, as the menu
// file's sections do, and blanks around a name are not part of it; the
// entry's own name, in any case, does not count.
bool IsNameOfAnotherEntry(const std::vector<std::string>& entries, const std::string& oldName,
                          const std::string& newName);
