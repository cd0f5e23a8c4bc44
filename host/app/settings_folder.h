#pragma once
// The settings root of this copy of Kestrum, picked and made ready at start:
// %APPDATA%\Kestrum\ for an installed copy, or the program's own folder when
// that folder holds Preferences.ini and the user can write it (portable).
// An earlier version's settings in a program folder the user cannot write
// are copied to the user's root once, while it has no Preferences.ini; the
// originals are left alone.
#include <string>

#include "config/settings_root.h"

struct OpenedSettings {
  SettingsRoot Root;
  // Preferences.ini was in neither place: Kestrum runs for the first time
  // for this user (it writes that file while it starts).
  bool FirstStart = false;
};

// programFolder: the folder of Kestrum.exe, with a trailing backslash.
OpenedSettings OpenSettingsRoot(const std::wstring& programFolder);
