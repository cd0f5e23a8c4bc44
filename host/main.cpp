// Kestrum's entry: one copy at a time, the settings window drives the
// start-up, and the message loop runs until the on-screen menu closes.
#include <windows.h>

#include <memory>

#include "host/application.h"
#include "host/dll_search.h"
#include "host/win_handles.h"
#include "settings/settings_window.h"

namespace {
// The name holds a backtick, not an apostrophe.
constexpr char kInstanceMutexName[] = "It`s a special string";
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  RestrictDllSearch();

  KernelHandle running(OpenMutexA(MUTEX_ALL_ACCESS, FALSE, kInstanceMutexName));
  if (running) return 0;  // another copy runs: end silently
  KernelHandle instance(CreateMutexA(nullptr, FALSE, kInstanceMutexName));
  // Two copies started at the same moment may both miss the open above.
  if (!instance || GetLastError() == ERROR_ALREADY_EXISTS) return 0;

  auto settings = std::make_unique<TFormx>();
  int exitCode = 0;
  if (settings->StartupOk) exitCode = TApplication::Instance().Run();
  settings.reset();
  return exitCode;
}
