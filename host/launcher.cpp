#include "host/launcher.h"

#include <windows.h>

bool Launcher::Launch(const std::string& path, std::vector<KeyTable> tables) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // The path is the application name and nothing is a command line, so no
  // part of the path is ever taken for arguments or searched for.
  if (!CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_DEFAULT_ERROR_MODE, nullptr,
                      nullptr, &startup, &started)) {
    return false;
  }
  process_.reset(started.hProcess);
  thread_.reset(started.hThread);
  tables_ = std::move(tables);
  const size_t slash = path.find_last_of("\\/");
  if (slash != std::string::npos) SetCurrentDirectoryA(path.substr(0, slash + 1).c_str());
  return true;
}

Launcher::Press Launcher::EmulateKeys(uint32_t duCode) {
  DWORD exitCode = 0;
  if (process_ && GetExitCodeProcess(process_.get(), &exitCode) && exitCode == STILL_ACTIVE) {
    if (duCode >= tables_.size()) return Press::Ignored;
    SynthesizeKeys(KeyEventsFor(tables_[duCode]));
    return Press::Replayed;
  }
  Abandon();
  return Press::ProgramEnded;
}

void Launcher::Abandon() {
  process_.reset();
  thread_.reset();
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
