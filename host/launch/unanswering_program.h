#pragma once
// A program in front that may have stopped answering, and ending it from
// the remote. Nothing here sends the program's window a message that could
// wait for it longer than the time given: a hung window would take Kestrum's
// thread down with it.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "win32/handles.h"

struct ProgramOfWindow {
  HWND Window = nullptr;
  uint32_t ProcessId = 0;
  // Held from the moment the window was seen, so that ending it can never
  // end another process that was given the id meanwhile.
  KernelHandle Process;
  std::string ProgramFile;  // full path in the ANSI code page; empty when unknown
  std::wstring Title;       // read without a message to the window
};

// The program whose top-level window this is; none for a window of Kestrum's
// own, or when its process cannot be opened to be ended (one running above
// Kestrum, or gone).
std::optional<ProgramOfWindow> ProgramBehindWindow(HWND window);

// Whether the program's window has stopped taking its messages. Windows' own
// judgement (IsHungAppWindow: no message taken for 5 seconds) costs no
// wait; with waitMs above 0 the window is also sent WM_NULL and given that
// long to answer (SMTO_ABORTIFHUNG: a thread Windows deems hung already
// fails at once). A window or process that has gone has stopped nothing.
bool StoppedAnswering(const ProgramOfWindow& program, unsigned waitMs);

// Ends the program's process, as Task Manager's "End task" does: nothing it
// has not saved is kept. Waits at most waitMs for the process to be gone;
// false when it could not be ended or still runs then.
bool EndProgram(const ProgramOfWindow& program, unsigned waitMs);
