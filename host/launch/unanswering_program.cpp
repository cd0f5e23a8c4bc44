#include "host/launch/unanswering_program.h"

#include <iterator>

#include "host/launch/foreground_program.h"

std::optional<ProgramOfWindow> ProgramBehindWindow(HWND window) {
  if (!window || !IsWindow(window)) return std::nullopt;
  ProgramOfWindow program;
  program.Window = GetAncestor(window, GA_ROOT);
  DWORD id = 0;
  GetWindowThreadProcessId(program.Window, &id);
  if (id == 0 || id == GetCurrentProcessId()) return std::nullopt;
  program.ProcessId = id;
  program.Process.reset(OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
  if (!program.Process) return std::nullopt;
  program.ProgramFile = ProgramFileOf(program.Process.get());
  // GetWindowText would send WM_GETTEXT to another process's window and wait
  // for a thread that may never answer; this reads the title the system keeps.
  wchar_t title[256] = {};
  const int length = InternalGetWindowText(program.Window, title, static_cast<int>(std::size(title)));
  program.Title.assign(title, length > 0 ? static_cast<size_t>(length) : 0);
  return program;
}

bool StoppedAnswering(const ProgramOfWindow& program, unsigned waitMs) {
  if (!program.Process || WaitForSingleObject(program.Process.get(), 0) == WAIT_OBJECT_0) return false;
  if (!IsWindow(program.Window)) return false;
  if (IsHungAppWindow(program.Window)) return true;
  if (waitMs == 0) return false;
  DWORD_PTR ignored = 0;
  return SendMessageTimeoutW(program.Window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, waitMs, &ignored) == 0 &&
         IsWindow(program.Window);
}

bool EndProgram(const ProgramOfWindow& program, unsigned waitMs) {
  if (!program.Process) return false;
  // A process that has ended already needs nothing more.
  if (WaitForSingleObject(program.Process.get(), 0) == WAIT_OBJECT_0) return true;
  if (!TerminateProcess(program.Process.get(), 1)) return false;
  // TerminateProcess only starts the ending: the menu should not offer the
  // program again while its windows are still on the screen.
  return WaitForSingleObject(program.Process.get(), waitMs) == WAIT_OBJECT_0;
}
