#include "host/entry_names.h"

#include "common/text.h"

bool IsNameOfAnotherEntry(const std::vector<std::string>& entries, const std::string& oldName,
                          const std::string& newName) {
  // The menu file trims blanks around a section name: "Radio " is "Radio".
  const std::string_view wanted = TrimControls(newName);
  if (EqualsIgnoreCase(wanted, TrimControls(oldName))) return false;
  for (const std::string& entry : entries) {
    if (EqualsIgnoreCase(TrimControls(entry), wanted)) return true;
  }
  return false;
}
