#pragma once
// The program's help file in the HTML Help viewer of Windows (hh.exe), at
// the page it opens on: the contents page.
#include <windows.h>

#include <string>

#include "win32/handles.h"

class HelpViewer {
 public:
  // Shows the help file chm (a full path). A viewer started here earlier
  // that still runs comes back to the front instead of a second one. A
  // missing file, or a viewer that does not start, is told in a box owned
  // by owner.
  void ShowContents(HWND owner, const std::wstring& chm);

 private:
  bool BringBackRunningViewer();

  KernelHandle viewer_;
  DWORD viewerId_ = 0;
};
