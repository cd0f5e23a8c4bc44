#include "host/launch/launcher.h"

#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <optional>
#include <set>
#include <vector>

#include "host/base/foreground.h"
#include "host/launch/app_activation.h"
#include "host/launch/extended_keys.h"
#include "host/launch/held_modifiers.h"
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
// it cannot be read. The label is one SID, so one call with room for the
// largest SID reads it.
bool IntegrityLevelOf(HANDLE token, DWORD& level) {
  alignas(TOKEN_MANDATORY_LABEL) BYTE buffer[sizeof(TOKEN_MANDATORY_LABEL) + SECURITY_MAX_SID_SIZE];
  DWORD size = 0;
  if (!GetTokenInformation(token, TokenIntegrityLevel, buffer, sizeof buffer, &size)) return false;
  const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer);
  const PUCHAR count = GetSidSubAuthorityCount(label->Label.Sid);
  if (!count || *count == 0) return false;
  level = *GetSidSubAuthority(label->Label.Sid, static_cast<DWORD>(*count - 1));
  return true;
}

// This process's own level, which nothing raises while it runs: read once,
// as the target's level is asked at every press. Empty when unreadable.
std::optional<DWORD> OwnIntegrityLevel() {
  static const std::optional<DWORD> own = [] {
    KernelHandle token;
    DWORD level = 0;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put()) || !IntegrityLevelOf(token.get(), level))
      return std::optional<DWORD>();
    return std::optional<DWORD>(level);
  }();
  return own;
}

}  // namespace

LaunchCommand LaunchCommandFor(const std::wstring& path) {
  const bool redirected = RedirectedToSysWow64();
  // GetSystemDirectory names System32 even to a redirected process.
  return MakeLaunchCommand(path, redirected, redirected ? FolderFrom(GetSystemDirectoryW) : std::wstring(),
                           redirected ? FolderFrom(GetSystemWindowsDirectoryW) : std::wstring());
}

bool StartProcess(const LaunchCommand& command, StartedProcess& started, uint32_t& error, HANDLE job) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring commandLine = command.CommandLine;  // CreateProcessW may write to it
  // Suspended until it is in the job: a child it started at once would
  // otherwise escape it.
  const DWORD flags = CREATE_DEFAULT_ERROR_MODE | (job ? CREATE_SUSPENDED : 0u);
  // The application name is the path as given, so nothing in it is searched
  // for; the command line only tells the program how it was called.
  if (!CreateProcessW(command.Application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      FolderOrNull(command.StartFolder), &startup, &info)) {
    error = GetLastError();
    return false;
  }
  started.Process.reset(info.hProcess);
  started.Thread.reset(info.hThread);
  started.Id = info.dwProcessId;
  if (job) {
    // Refused (a job of Kestrum's own that allows no other), the program is
    // followed by the parent ids of what it starts instead.
    AssignProcessToJobObject(job, info.hProcess);
    ResumeThread(info.hThread);
  }
  return true;
}

KernelHandle MakeProgramJob() {
  KernelHandle job(CreateJobObjectW(nullptr, nullptr));
  if (!job) return job;
  // No limit but this: a program that starts a process outside any job
  // (CREATE_BREAKAWAY_FROM_JOB) may. Closing the job ends nothing, so the
  // program outlives Kestrum.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
  SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

std::vector<uint32_t> ProcessesInJob(HANDLE job) {
  std::vector<uint32_t> ids;
  if (!job) return ids;
  // Room for a program of many processes; more than that is read as none,
  // and the parent ids still find them.
  constexpr DWORD kRoom = 256;
  std::vector<BYTE> buffer(sizeof(JOBOBJECT_BASIC_PROCESS_ID_LIST) + kRoom * sizeof(ULONG_PTR));
  auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
  list->NumberOfAssignedProcesses = kRoom;
  if (!QueryInformationJobObject(job, JobObjectBasicProcessIdList, list, static_cast<DWORD>(buffer.size()), nullptr)) {
    return ids;
  }
  for (DWORD i = 0; i < list->NumberOfProcessIdsInList && i < kRoom; ++i) {
    ids.push_back(static_cast<uint32_t>(list->ProcessIdList[i]));
  }
  return ids;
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
  const std::optional<DWORD> ownLevel = OwnIntegrityLevel();
  if (!ownLevel) return false;
  KernelHandle targetToken;
  // A program of the same user that refuses to show its token to the process
  // that started it runs above it.
  if (!OpenProcessToken(process, TOKEN_QUERY, targetToken.Put())) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD targetLevel = 0;
  return IntegrityLevelOf(targetToken.get(), targetLevel) && targetLevel > *ownLevel;
}

bool ProcessEnded(HANDLE process) { return !process || WaitForSingleObject(process, 0) != WAIT_TIMEOUT; }

namespace {

bool StartProgramFile(const std::wstring& path, StartedProcessFamily& started) {
  const LaunchCommand command = LaunchCommandFor(path);
  started.Job = MakeProgramJob();
  uint32_t error = 0;
  if (StartProcess(command, started.Started, error, started.Job.get())) return true;
  started.Job.reset();
  return error == kErrorElevationRequired && StartThroughShell(command, started.Started);
}

// Every process with its parent, from one snapshot of the system's list.
std::vector<ProcessSighting> SystemProcesses() {
  std::vector<ProcessSighting> processes;
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return processes;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID, true, false});
  }
  return processes;
}

BOOL CALLBACK CollectWindowProcess(HWND window, LPARAM lParam) {
  if (!IsWindowVisible(window)) return TRUE;
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  reinterpret_cast<std::set<uint32_t>*>(lParam)->insert(id);
  return TRUE;
}

uint64_t Now() { return GetTickCount64(); }

}  // namespace

bool Launcher::Launch(const std::string& path, std::vector<KeyTable> tables) {
  const std::wstring widePath = Widen(path);
  const StoreAppTarget app = StoreAppTargetOf(widePath);
  StartedProcessFamily started;
  switch (app.Kind) {
    case StoreAppPath::NotStoreApp:
      if (!StartProgramFile(widePath, started)) return false;
      break;
    case StoreAppPath::StoreApp: {
      ShellAppActivator system;
      if (!ActivateStoreApp(activator_ ? *activator_ : system, app.AppUserModelId, started.Started)) return false;
      break;
    }
    case StoreAppPath::Malformed:
      return false;
  }
  // Kestrum has the foreground (its menu was in front when select was
  // pressed) and hands the right on, so the program's first window comes up
  // in front and receives the keys.
  AllowSetForegroundWindow(started.Started.Id);
  Take(std::move(started), path, std::move(tables));
  return true;
}

bool Launcher::Follow(uint32_t processId, const std::string& path, std::vector<KeyTable> tables) {
  StartedProcessFamily running;
  running.Started.Process.reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!running.Started.Process) return false;
  running.Started.Id = processId;
  Take(std::move(running), path, std::move(tables));
  return true;
}

void Launcher::Take(StartedProcessFamily started, const std::string& path, std::vector<KeyTable> tables) {
  Abandon();
  family_ = ProcessFamily(started.Started.Id, path, Now());
  members_[started.Started.Id] = std::move(started.Started.Process);
  thread_ = std::move(started.Started.Thread);
  job_ = std::move(started.Job);
  tables_ = std::move(tables);
}

void Launcher::Hold(uint32_t processId) {
  members_[processId].reset(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
}

void Launcher::AdoptNewMembers() {
  for (uint32_t id : family_.AdoptAll(ProcessesInJob(job_.get()))) Hold(id);
  for (uint32_t id : family_.AdoptChildren(SystemProcesses())) Hold(id);
}

void Launcher::ConsiderForeground(uint32_t processId, const std::string& path) {
  if (family_.ConsiderForeground(processId, path, Now())) Hold(processId);
}

bool Launcher::InHandOffTime() const { return Following() && family_.InHandOffTime(Now()); }

bool Launcher::ProgramRuns(uint32_t processInFront) {
  if (!Following()) return false;
  // The usual press, with the fewest calls: the program is in front, or the
  // process that was started still runs.
  const auto alive = [&](uint32_t id) {
    const auto member = members_.find(id);
    return member != members_.end() && member->second && !ProcessEnded(member->second.get());
  };
  // A process that owns the foreground window runs.
  if (processInFront != 0 && family_.Has(processInFront)) return true;
  if (alive(family_.StartedId())) return true;
  AdoptNewMembers();
  std::set<uint32_t> withWindows;
  EnumWindows(CollectWindowProcess, reinterpret_cast<LPARAM>(&withWindows));
  std::vector<ProcessSighting> sightings;
  for (const auto& [id, handle] : members_) {
    sightings.push_back({id, 0, alive(id), withWindows.count(id) != 0});
  }
  return family_.Runs(sightings, Now());
}

HWND Launcher::MainWindow() const {
  for (const auto& [id, handle] : members_) {
    if (!handle || ProcessEnded(handle.get())) continue;
    if (HWND main = MainWindowOf(id)) return main;
  }
  return nullptr;
}

Launcher::Press Launcher::EmulateKeys(uint32_t buttonCode) { return EmulateKeys(tables_, buttonCode, nullptr); }

Launcher::Press Launcher::EmulateKeys(const std::vector<KeyTable>& tables, uint32_t buttonCode, HANDLE target,
                                      uint32_t processInFront) {
  if (ProgramRuns(processInFront)) return SendKeys(tables, buttonCode, target);
  Abandon();
  return Press::ProgramEnded;
}

Launcher::Press Launcher::SendKeys(const std::vector<KeyTable>& tables, uint32_t buttonCode, HANDLE target) {
  if (buttonCode >= tables.size()) return Press::Ignored;
  const std::vector<KeyEvent> events = KeyEventsFor(tables[buttonCode]);
  if (events.empty()) return Press::Ignored;
  // Keys go to the foreground; with nothing of a program's there, to the
  // followed program's window. Whichever process that is, its own level is
  // asked, at each press: it may be an elevated child of the program or
  // another program the user brought forward.
  HWND repaired = nullptr;
  KernelHandle inFront;
  if (!target) {
    const HWND foreground = GetForegroundWindow();
    DWORD id = 0;
    if (foreground) GetWindowThreadProcessId(foreground, &id);
    if (Following() && !family_.Has(id) && ForegroundIsNobodys(foreground)) {
      repaired = MainWindow();
      id = 0;
      if (repaired) GetWindowThreadProcessId(repaired, &id);
    }
    const auto member = members_.find(family_.Has(id) ? id : family_.StartedId());
    if (family_.Has(id) && member != members_.end() && member->second) {
      target = member->second.get();
    } else if (id != 0 && id != GetCurrentProcessId()) {
      inFront.reset(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
      target = inFront.get();
    } else if (Following() && member != members_.end()) {
      target = member->second.get();
    }
  }
  // SendInput gives no sign when Windows drops the keys on their way up:
  // the program's level is asked before anything is sent. The user is told
  // once for each process that cannot be reached.
  const uint32_t targetId = target ? GetProcessId(target) : 0;
  if (target && targetAboveUs_ && targetAboveUs_(target)) {
    if (unreachableTold_ == targetId) return Press::StillUnreachable;
    unreachableTold_ = targetId;
    return Press::Unreachable;
  }
  if (repaired) TakeForeground(repaired);
  return SynthesizeKeys(WithHeldModifiersLifted(events, ModifiersDown())) ? Press::Replayed : Press::NotSent;
}

void Launcher::Abandon() {
  family_ = ProcessFamily();
  members_.clear();
  thread_.reset();
  job_.reset();
  tables_.clear();
  unreachableTold_ = 0;
}

UINT SendToSystem(std::vector<INPUT>& inputs) {
  return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

HKL ForegroundKeyboardLayout() {
  // Each thread has its own input language: the program in front reads the
  // scan codes by its layout, not Kestrum's.
  const HWND foreground = GetForegroundWindow();
  return GetKeyboardLayout(foreground ? GetWindowThreadProcessId(foreground, nullptr) : 0);
}

std::vector<INPUT> KeyboardInputs(const std::vector<KeyEvent>& events, HKL layout) {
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
                                                 : MapVirtualKeyExW(event.VirtualKey, MAPVK_VK_TO_VSC, layout));
    key.dwFlags = (event.Up ? KEYEVENTF_KEYUP : 0u) | (event.Extended ? KEYEVENTF_EXTENDEDKEY : 0u);
  }
  return inputs;
}

std::vector<uint8_t> ModifiersDown() {
  std::vector<uint8_t> down;
  // The system's state of the keys, which SendInput changes too, not this
  // thread's view of it.
  for (uint8_t key : SidedModifierKeys()) {
    if (GetAsyncKeyState(key) & 0x8000) down.push_back(key);
  }
  return down;
}

bool SynthesizeKeys(const std::vector<KeyEvent>& events, const InputSink& sink) {
  if (events.empty()) return true;
  const HKL layout = ForegroundKeyboardLayout();
  std::vector<INPUT> inputs = KeyboardInputs(events, layout);
  // One call: nobody's keystrokes can fall between a down and its up.
  const UINT sent = sink(inputs);
  if (sent >= inputs.size()) return true;
  // A key left down would stay held for every program until the user
  // pressed it: release what went down, whatever the system now takes.
  std::vector<INPUT> releases = KeyboardInputs(ReleasesAfter(events, sent), layout);
  if (!releases.empty()) sink(releases);
  return false;
}
