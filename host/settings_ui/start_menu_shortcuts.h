#pragma once
// The shortcuts of the Start menu's program folders (the user's and all
// users'), read with the shell's link object: what each is called and the
// program it starts. Reading changes nothing: no shortcut is written back,
// and a shortcut whose program is gone is not looked for on the disk.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "host/settings_ui/start_menu_programs.h"

struct StartMenuShortcut {
  std::wstring Name;    // as the shell shows it, without ".lnk"
  std::wstring Target;  // an existing file; empty when the link names none
  int Icon = -1;        // in the system's small image list
};

// Every *.lnk below the two folders, subfolders included. Needs COM on the
// calling thread.
std::vector<StartMenuShortcut> FindStartMenuShortcuts();

// The file a shortcut starts, or empty: a link to no file (a folder, a
// shell item, a web address), one that cannot be read, or one whose file
// does not exist. An installer's advertised shortcut is asked of Windows
// Installer, whose shortcut names only an icon.
std::wstring ShortcutTarget(const std::wstring& linkFile);

// The programs of the Start menu to offer for the menu file that holds
// existingEntries: sorted as this user's language sorts names, Kestrum
// itself left out, and without shortcuts whose name or path the menu file
// (in the system's code page) cannot hold.
std::vector<StartMenuProgram> StartMenuProgramsToOffer(const std::vector<std::string>& existingEntries);

// The system's image list of small icons, which the shell shares with
// every window of the process (never destroyed by us).
HIMAGELIST SmallSystemIcons();
