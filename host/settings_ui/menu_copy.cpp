/*
 * Reads every entry of the source menu file and turns it into a new entry. Its press and
 * long-press key lists are moved from the source buttons to the target buttons by name.
 */
#include "host/settings_ui/menu_copy.h"

#include <algorithm>

#include "common/text.h"
#include "host/settings_ui/button_matching.h"

std::vector<SettingsRoot::NewEntry> EntriesToCopy(const SettingsRoot& settingsRoot, const std::string& fromMenuFile,
                                                  const std::vector<std::string>& fromButtons,
                                                  const std::vector<std::string>& toButtons) {
  std::vector<SettingsRoot::NewEntry> entries;
  // One -1 per source button, passed to both loads as their codes argument.
  const std::vector<int32_t> unusedCodes(fromButtons.size(), -1);
  for (const std::string& name : settingsRoot.ReadAllMenuEntries(fromMenuFile)) {
    // A header without a program is no entry; a second header of a name is
    // never read.
    const std::string exePath = settingsRoot.ReadString(fromMenuFile, name, "ExeFileName", "");
    // The duplicate check ignores case and looks only at entries already kept, so the first header
    // with a program wins.
    if (exePath.empty() || std::any_of(entries.begin(), entries.end(), [&](const SettingsRoot::NewEntry& entry) {
          return EqualsIgnoreCase(entry.Name, name);
        })) {
      continue;
    }
    std::vector<std::string> keys(fromButtons.size());
    settingsRoot.LoadHotKeysByIndex(fromMenuFile, name, keys, unusedCodes);
    std::vector<std::string> heldKeys(fromButtons.size());
    settingsRoot.LoadHotKeysByIndex(fromMenuFile, name, heldKeys, unusedCodes, HotKeyList::Held);
    entries.push_back({name, exePath, CarryKeysByName(fromButtons, keys, toButtons),
                       settingsRoot.ReadBool(fromMenuFile, name, "Visible"),
                       CarryKeysByName(fromButtons, heldKeys, toButtons)});
  }
  return entries;
}
