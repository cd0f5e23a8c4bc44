#include "host/launch/launcher.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "host/base/foreground.h"
#include "host/launch/app_activation.h"
#include "host/launch/extended_keys.h"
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

// The integrity level (the RID of the token's mandatory label); false when
// it cannot be read.
bool IntegrityLevelOf(HANDLE token, DWORD& level) {
  DWORD size = 0;
  GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
  if (size == 0) return false;
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) return false;
  const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
  const PUCHAR count = GetSidSubAuthorityCount(label->Label.Sid);
  if (!count || *count == 0) return false;
  level = *GetSidSubAuthority(label->Label.Sid, static_cast<DWORD>(*count - 1));
  return true;
}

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

bool RunsAboveThisProcess(HANDLE process) {
  KernelHandle ownToken;
  DWORD ownLevel = 0;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, ownToken.Put()) ||
      !IntegrityLevelOf(ownToken.get(), ownLevel)) {
    return false;
  }
  KernelHandle targetToken;
  // A program of the same user that refuses to show its token to the process
  // that started it runs above it.
  if (!OpenProcessToken(process, TOKEN_QUERY, targetToken.Put())) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD targetLevel = 0;
  return IntegrityLevelOf(targetToken.get(), targetLevel) && targetLevel > ownLevel;
}

bool ProcessEnded(HANDLE process) { return !process || WaitForSingleObject(process, 0) != WAIT_TIMEOUT; }

namespace {

bool StartProgramFile(const std::wstring& path, StartedProcess& started) {
  const LaunchCommand command = LaunchCommandFor(path);
  uint32_t error = 0;
  if (StartProcess(command, started, error)) return true;
  return error == kErrorElevationRequired && StartThroughShell(command, started);
}

}  // namespace

bool Launcher::Launch(const std::string& path, std::vector<KeyTable> tables) {
  const std::wstring widePath = Widen(path);
  const StoreAppTarget app = StoreAppTargetOf(widePath);
  StartedProcess started;
  switch (app.Kind) {
    case StoreAppPath::NotStoreApp:
      if (!StartProgramFile(widePath, started)) return false;
      break;
    case StoreAppPath::StoreApp: {
      ShellAppActivator system;
      if (!ActivateStoreApp(activator_ ? *activator_ : system, app.AppUserModelId, started)) return false;
      break;
    }
    case StoreAppPath::Malformed:
      return false;
  }
  // Kestrum has the foreground (its menu was in front when select was
  // pressed) and hands the right on, so the program's first window comes up
  // in front and receives the keys.
  AllowSetForegroundWindow(started.Id);
  process_ = std::move(started.Process);
  thread_ = std::move(started.Thread);
  processId_ = started.Id;
  tables_ = std::move(tables);
  unreachableSaid_ = false;
  return true;
}

Launcher::Press Launcher::EmulateKeys(uint32_t duCode) {
  if (!ProcessEnded(process_.get())) {
    if (duCode >= tables_.size()) return Press::Ignored;
    const std::vector<KeyEvent> events = KeyEventsFor(tables_[duCode]);
    if (events.empty()) return Press::Ignored;
    // SendInput gives no sign when Windows drops the keys on their way up:
    // the program's level is asked before anything is sent.
    if (targetAboveUs_ && targetAboveUs_(process_.get())) {
      if (unreachableSaid_) return Press::StillUnreachable;
      unreachableSaid_ = true;
      return Press::Unreachable;
    }
    RepairFocusFor(processId_);
    return SynthesizeKeys(events) ? Press::Replayed : Press::NotSent;
  }
  Abandon();
  return Press::ProgramEnded;
}

void Launcher::Abandon() {
  process_.reset();
  thread_.reset();
  processId_ = 0;
  tables_.clear();
  unreachableSaid_ = false;
}

UINT SendToSystem(std::vector<INPUT>& inputs) {
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

std::vector<INPUT> KeyboardInputs(const std::vector<KeyEvent>& events) {
  std::vector<INPUT> inputs(events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    const KeyEvent& event = events[i];
    KEYBDINPUT& key = inputs[i].ki;
    inputs[i].type = INPUT_KEYBOARD;
    key.wVk = event.VirtualKey;
    // Programs that read scan codes ignore a key without one. An extended
    // key's scan code is the same on every layout (and the layout may not
    // map it at all); the others' follow the keyboard layout in force.
    key.wScan = static_cast<WORD>(event.Extended ? ExtendedScanCode(event.VirtualKey)
                                                 : MapVirtualKeyW(event.VirtualKey, MAPVK_VK_TO_VSC));
    key.dwFlags = (event.Up ? KEYEVENTF_KEYUP : 0u) | (event.Extended ? KEYEVENTF_EXTENDEDKEY : 0u);
  }
  return inputs;
}

bool SynthesizeKeys(const std::vector<KeyEvent>& events, const InputSink& sink) {
  if (events.empty()) return true;
  std::vector<INPUT> inputs = KeyboardInputs(events);
  // One call: nobody's keystrokes can fall between a down and its up.
  const UINT sent = sink(inputs);
  if (sent >= inputs.size()) return true;
  // A key left down would stay held for every program until the user
  // pressed it: release what went down, whatever the system now takes.
  std::vector<INPUT> releases = KeyboardInputs(ReleasesAfter(events, sent));
  if (!releases.empty()) sink(releases);
  return false;
}
