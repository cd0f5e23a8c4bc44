// Kestrum's entry: one copy at a time (a second start shows the first's
// settings window), the start-up, and the message loop
// until the on-screen menu closes.
#include <windows.h>

#include <exception>

#include "host/app/dll_search.h"
#include "host/app/program.h"
#include "host/app/running_copy.h"
#include "host/base/application.h"
#include "win32/com_apartment.h"
#include "win32/handles.h"

namespace {
// The name holds a backtick, not an apostrophe.
constexpr wchar_t kInstanceMutexName[] = L"It`s a special string";
}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  RestrictDllSearch();

  // Another copy runs: it shows its settings window, and this one ends.
  KernelHandle running(OpenMutexW(MUTEX_ALL_ACCESS, FALSE, kInstanceMutexName));
  if (running) {
    AskRunningCopyToShowSettings();
    return 0;
  }
  KernelHandle instance(CreateMutexW(nullptr, FALSE, kInstanceMutexName));
  // Two copies started at the same moment may both miss the open above.
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) {
    AskRunningCopyToShowSettings();
    return 0;
  }

  // The shell's calls (starting a program through "open", the help viewer)
  // and plug-ins that use COM expect a single-threaded apartment on this
  // thread; it lives as long as everything that may call into COM.
  const ComApartment com(COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  try {
    Program program;
    return program.Start() ? program.RunMessageLoop() : 0;
  } catch (const std::exception& e) {
    // Start-up could not finish: say why rather than run half-built.
    Application::ShowError(e);
    return 1;
  }
}
