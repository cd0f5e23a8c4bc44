#pragma once
// Where Kestrum keeps what it writes. An installed copy (the installer's
// marker names its folder) keeps its settings per user, in the user's
// application data, however writable its folder is: an administrator can
// write Program Files, and an upgraded folder still holds an earlier
// version's Preferences.ini. A copy without the marker whose own folder
// holds Preferences.ini and can be written by the user is portable (an
// unzipped copy on a stick) and keeps them beside the program, as earlier
// versions did for every copy. The program folder is never written
// otherwise.
#include <string>
#include <vector>

inline constexpr char kUserSettingsFolderName[] = "Kestrum";

struct ProgramFolderFacts {
  bool HoldsPreferences = false;  // Preferences.ini beside the program
  bool Writable = false;          // the user can write that file and folder
  bool Installed = false;         // the installer's marker names this folder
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

// A folder of the user's where the settings may go, as found at start.
struct UserFolderProbe {
  bool Usable = false;  // it is there or could be made, and takes a new file
  // Its path has a spelling in the ANSI code page, by which the
  // configuration files are opened: its own or its short (8.3) name.
  bool Spellable = false;
  bool HoldsPreferences = false;
};

struct UserFolderChoice {
  int Chosen = -1;  // the first folder that is usable and spellable; -1: none
  // The user is told that the settings went to a later folder (the roaming
  // one could not be used), when that folder is new to them.
  bool TellFallback = false;
  // No folder could be used only because of its name: one message says so,
  // rather than a failure for each file.
  bool TellUnspellable = false;
};

// folders in the order they are preferred (the roaming application data,
// then the local one).
UserFolderChoice ChooseUserFolder(const std::vector<UserFolderProbe>& folders);
