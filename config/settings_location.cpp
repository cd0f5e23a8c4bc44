#include "config/settings_location.h"

#include "config/config_files.h"

SettingsPlace ChooseSettingsPlace(const ProgramFolderFacts& programFolder, bool userRootHoldsPreferences) {
  SettingsPlace place;
  place.Portable = programFolder.HoldsPreferences && programFolder.Writable;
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
