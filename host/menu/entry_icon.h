#pragma once
// The picture beside an entry's name in the Large and Full screen menu: the
// first icon of the entry's program file. A program without icons, a file
// that is missing, a Store app (no file to read) and anything else that
// gives no icon get the system's plain application icon, so a row never
// stands without one and no entry fails for its icon.
#include <windows.h>

#include <string>

#include "win32/handles.h"

struct EntryIcon {
  IconHandle own;         // the program's icon, owned; null when the default stands in
  HICON shown = nullptr;  // what to draw: own, or the shared default icon
  bool FromProgram() const { return own != nullptr; }
};

// The icon of programPath (as the menu file stores it: a full path, or a
// name the system finds on its search path) at size x size pixels.
EntryIcon LoadEntryIcon(const std::wstring& programPath, int size);
