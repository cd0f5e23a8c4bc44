/*
 * Turns facts gathered at start into settings decisions: where the root is, whether earlier
 * settings are copied, which files those are, and which user folder to use. Nothing here touches a
 * file.
 */
#include "config/settings_location.h"

#include "config/config_files.h"

SettingsPlace ChooseSettingsPlace(const ProgramFolderFacts& programFolder, bool userRootHoldsPreferences) {
  SettingsPlace place;
  place.Portable = !programFolder.Installed && programFolder.HoldsPreferences && programFolder.Writable;
  // Copying happens only when not portable, so a portable folder, already the root, is never
  // copied onto itself.
  place.CopyEarlierSettings = !place.Portable && programFolder.HoldsPreferences && !userRootHoldsPreferences;
  return place;
}

std::vector<std::string> EarlierSettingsFiles(const std::vector<std::string>& receiverFolders) {
  std::vector<std::string> files;
  for (const std::string& receiver : receiverFolders) {
    files.push_back("Drivers\\" + receiver + "\\DuMenu.ini");
    files.push_back("Drivers\\" + receiver + "\\" + kGlobalPreferencesFile);
  }
  files.push_back(kGlobalPreferencesFile);
  return files;
}

UserFolderChoice ChooseUserFolder(const std::vector<UserFolderProbe>& folders) {
  UserFolderChoice choice;
  bool unspellable = false;
  for (size_t i = 0; i < folders.size(); ++i) {
    const UserFolderProbe& folder = folders[i];
    // Only usable folders count: with roaming unwritable and local unspellable the flag is set,
    // with both unwritable it stays false.
    unspellable = unspellable || (folder.Usable && !folder.Spellable);
    if (!folder.Usable || !folder.Spellable) continue;
    choice.Chosen = static_cast<int>(i);
    choice.TellFallback = i > 0 && !folder.HoldsPreferences;
    // Returning here leaves TellUnspellable false even if an earlier folder failed only by its
    // name.
    return choice;
  }
  choice.TellUnspellable = unspellable;
  return choice;
}
