#include "host/launch/foreground_program.h"

#include "host/base/foreground.h"
#include "win32/code_page.h"

namespace {

constexpr DWORD kQueryRights = SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION;

BOOL CALLBACK CollectProgramWindow(HWND window, LPARAM lParam) {
  auto& windows = *reinterpret_cast<std::vector<ProgramWindow>*>(lParam);
  if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  if (id == 0 || id == GetCurrentProcessId()) return TRUE;
  windows.push_back({window, id, std::string()});
  return TRUE;
}

}  // namespace

std::string ProgramFileOf(HANDLE process) {
  wchar_t path[MAX_PATH * 2] = {};
  DWORD length = MAX_PATH * 2;
  if (!process || !QueryFullProcessImageNameW(process, 0, path, &length)) return std::string();
  return Narrow(std::wstring(path, length));
}

const ProgramInFront& ForegroundLookup::Now() {
  const HWND window = GetForegroundWindow();
  DWORD id = 0;
  if (window) GetWindowThreadProcessId(window, &id);
  // The usual press finds the same window of the same process as the last
  // one: no further call into the system. The held handle keeps the id from
  // going to another process, so the same id is the same process.
  if (window == front_.Window && id == front_.ProcessId && process_) return front_;
  front_ = ProgramInFront{};
  front_.Window = window;
  front_.ProcessId = id;
  front_.Own = id != 0 && id == GetCurrentProcessId();
  front_.Nobodys = ForegroundIsNobodys(window);
  process_.reset();
  if (id != 0 && !front_.Own) {
    process_.reset(OpenProcess(kQueryRights, FALSE, id));
    front_.Process = process_.get();
    front_.ProgramFile = ProgramFileOf(front_.Process);
  }
  return front_;
}

std::vector<ProgramWindow> VisibleProgramWindows() {
  std::vector<ProgramWindow> windows;
  EnumWindows(CollectProgramWindow, reinterpret_cast<LPARAM>(&windows));
  for (ProgramWindow& window : windows) {
    const KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, window.ProcessId));
    window.ProgramFile = ProgramFileOf(process.get());
  }
  return windows;
}
