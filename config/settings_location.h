#pragma once
// Where Kestrum keeps what it writes. An installed copy keeps its settings
// per user, in the user's application data; a copy whose own folder holds
// Preferences.ini and can be written by the user is portable (an unzipped
// copy on a stick) and keeps them beside the program, as earlier versions
// did for every copy. The program folder is never written otherwise.
#include <string>
#include <vector>

inline constexpr char kUserSettingsFolderName[] = "Kestrum";

struct ProgramFolderFacts {
  bool HoldsPreferences = false;  // Preferences.ini beside the program
  bool Writable = false;          // the user can write that file and folder
};

struct SettingsPlace {
  bool Portable = false;  // the program's folder is the settings root
  // An earlier version's settings in the program folder are copied to the
  // user's root: only while the user's root has no Preferences.ini of its own,
  // so that it happens once and the copy is never overwritten.
  bool CopyEarlierSettings = false;
};

SettingsPlace ChooseSettingsPlace(const ProgramFolderFacts& programFolder, bool userRootHoldsPreferences);

// The settings files an earlier version kept beside the program, relative to
// it, for the receivers' folders found under Drivers\: each receiver's menu
// and preferences file, and Preferences.ini last, so that a copy cut short
// is done again at the next start.
std::vector<std::string> EarlierSettingsFiles(const std::vector<std::string>& receiverFolders);
