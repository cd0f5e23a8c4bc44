#pragma once
// The program in front: the process of the foreground window and the file
// it runs from, looked up once a press. The file is asked of the system only
// when the window or its process changed since the last press.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "win32/handles.h"

struct ProgramInFront {
  HWND Window = nullptr;
  uint32_t ProcessId = 0;
  HANDLE Process = nullptr;  // open while the lookup holds it; null when it could not be opened
  std::string ProgramFile;   // full path in the ANSI code page; empty when unknown
  // Nothing, the desktop, the taskbar or one of Kestrum's own windows has
  // the foreground: keys sent now would reach no program.
  bool Nobodys = true;
  bool Own = false;  // one of Kestrum's own windows
};

class ForegroundLookup {
 public:
  // The program in front now. The process handle stays valid until the next
  // call (the lookup keeps it open, so its id is not reused meanwhile).
  const ProgramInFront& Now();

 private:
  ProgramInFront front_;
  KernelHandle process_;
};

// The file a process runs from (ANSI code page), empty when it cannot be
// read; process needs PROCESS_QUERY_LIMITED_INFORMATION.
std::string ProgramFileOf(HANDLE process);

struct ProgramWindow {
  HWND Window;
  uint32_t ProcessId;
  std::string ProgramFile;
};
// The visible main windows (top-level, owned by no other window) of other
// programs, top of the Z order first, with the file each one's process runs
// from.
std::vector<ProgramWindow> VisibleProgramWindows();
