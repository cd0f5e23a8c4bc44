#pragma once
// Wine has no Store apps: this stands in for the system's activation. It
// records the ids asked for and answers as told; with a program, it starts
// that program for the app and answers its process id, as the system answers
// an app's, and keeps no handle of its own: the launcher must hold the
// process by itself.
#include <windows.h>

#include <string>
#include <vector>

#include "host/launch/app_activation.h"

class StandInActivator : public AppActivator {
 public:
  explicit StandInActivator(std::wstring program = L"") : Program(std::move(program)) {}
  HRESULT Activate(const std::wstring& id, DWORD& processId) override {
    Asked.push_back(id);
    if (FAILED(Answer)) return Answer;
    processId = ProcessId;
    if (!Program.empty()) {
      StartedProcess started;
      uint32_t error = 0;
      if (!StartProcess(LaunchCommandFor(Program), started, error)) return E_FAIL;
      processId = started.Id;
    }
    return Answer;
  }

  std::vector<std::wstring> Asked;
  HRESULT Answer = S_OK;
  DWORD ProcessId = 0;
  std::wstring Program;
};
