#include "host/launch/launcher.h"

#include <windows.h>

#include <shellapi.h>

#include "host/base/foreground.h"
#include "win32/code_page.h"

namespace {

// ERROR_ELEVATION_REQUIRED, which mingw-w64's headers lack: the program's
// manifest asks for administrator rights that this process does not have.
constexpr uint32_t kErrorElevationRequired = 740;

std::wstring FolderFrom(UINT(WINAPI* query)(LPWSTR, UINT)) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = query(folder, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

bool RedirectedToSysWow64() {
  BOOL wow64 = FALSE;
  return sizeof(void*) == 4 && IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

const wchar_t* FolderOrNull(const std::wstring& folder) { return folder.empty() ? nullptr : folder.c_str(); }

}  // namespace

LaunchCommand LaunchCommandFor(const std::wstring& path) {
  const bool redirected = RedirectedToSysWow64();
  // GetSystemDirectory names System32 even to a redirected process.
  return MakeLaunchCommand(path, redirected, redirected ? FolderFrom(GetSystemDirectoryW) : std::wstring(),
                           redirected ? FolderFrom(GetSystemWindowsDirectoryW) : std::wstring());
}

bool StartProcess(const LaunchCommand& command, StartedProcess& started, uint32_t& error) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring commandLine = command.CommandLine;  // CreateProcessW may write to it
  // The application name is the path as given, so nothing in it is searched
  // for; the command line only tells the program how it was called.
  if (!CreateProcessW(command.Application.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                      CREATE_DEFAULT_ERROR_MODE, nullptr, FolderOrNull(command.StartFolder), &startup, &info)) {
    error = GetLastError();
    return false;
  }
  started.Process.reset(info.hProcess);
  started.Thread.reset(info.hThread);
  started.Id = info.dwProcessId;
  return true;
}

bool StartThroughShell(const LaunchCommand& command, StartedProcess& started) {
  SHELLEXECUTEINFOW execute{};
  execute.cbSize = sizeof execute;
  // No error box of the shell's own: Kestrum shows its launch-failure box.
  execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  execute.lpVerb = L"open";
  execute.lpFile = command.Application.c_str();
  execute.lpDirectory = FolderOrNull(command.StartFolder);
  execute.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&execute) || !execute.hProcess) return false;
  started.Process.reset(execute.hProcess);
  started.Thread.reset();
  started.Id = GetProcessId(execute.hProcess);
  return true;
}

bool ProcessEnded(HANDLE process) { return !process || WaitForSingleObject(process, 0) != WAIT_TIMEOUT; }

bool Launcher::Launch(const std::string& path, std::vector<KeyTable> tables) {
  const LaunchCommand command = LaunchCommandFor(Widen(path));
  StartedProcess started;
  uint32_t error = 0;
  if (!StartProcess(command, started, error)) {
    if (error != kErrorElevationRequired || !StartThroughShell(command, started)) return false;
  }
  // Kestrum has the foreground (its menu was in front when select was
  // pressed) and hands the right on, so the program's first window comes up
  // in front and receives the keys.
  AllowSetForegroundWindow(started.Id);
  process_ = std::move(started.Process);
  thread_ = std::move(started.Thread);
  processId_ = started.Id;
  tables_ = std::move(tables);
  return true;
}

Launcher::Press Launcher::EmulateKeys(uint32_t duCode) {
  if (!ProcessEnded(process_.get())) {
    if (duCode >= tables_.size()) return Press::Ignored;
    const std::vector<KeyEvent> events = KeyEventsFor(tables_[duCode]);
    if (!events.empty()) RepairFocusFor(processId_);
    SynthesizeKeys(events);
    return Press::Replayed;
  }
  Abandon();
  return Press::ProgramEnded;
}

void Launcher::Abandon() {
  process_.reset();
  thread_.reset();
  processId_ = 0;
  tables_.clear();
}

void SynthesizeKeys(const std::vector<KeyEvent>& events) {
  if (events.empty()) return;
  std::vector<INPUT> inputs(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    inputs[i].type = INPUT_KEYBOARD;
    inputs[i].ki.wVk = events[i].VirtualKey;
    inputs[i].ki.dwFlags = events[i].Up ? KEYEVENTF_KEYUP : 0;
  }
  // One call: nobody's keystrokes can fall between a down and its up.
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
