#pragma once
// The settings root of this copy of Kestrum, picked and made ready at start:
// the program's own folder when that folder holds Preferences.ini, the user
// can write it and the installer's marker does not name it (portable);
// otherwise %APPDATA%\Kestrum\, or %LOCALAPPDATA%\Kestrum\ when that cannot
// be made, written or spelled in the ANSI code page.
// An earlier version's settings in a program folder the user cannot write
// are copied to the user's root once, while it has no Preferences.ini; the
// originals are left alone.
#include <string>

#include "config/settings_root.h"

// What the user is told about the settings root once start-up is done.
enum class SettingsNotice {
  None,
  InLocalFolder,      // the roaming folder could not be used; the local one is new to the user
  FolderUnspellable,  // no folder of the user's has a name the ANSI code page can spell
};

struct OpenedSettings {
  SettingsRoot Root;
  // Preferences.ini was in neither place: Kestrum runs for the first time
  // for this user (it writes that file while it starts).
  bool FirstStart = false;
  SettingsNotice Notice = SettingsNotice::None;
  std::wstring NoticeFolder;  // the folder the notice names
};

// programFolder: the folder of Kestrum.exe, with a trailing backslash.
OpenedSettings OpenSettingsRoot(const std::wstring& programFolder);
