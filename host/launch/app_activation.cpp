#include "host/launch/app_activation.h"

#include "host/launch/activation_manager.h"
#include "win32/com_ref.h"

namespace {

// AO_NONE: the app comes up as when started from the Start menu.
constexpr int kNoActivationOptions = 0;

}  // namespace

HRESULT ShellAppActivator::Activate(const std::wstring& appUserModelId, DWORD& processId) {
  ComRef<ActivationManager> manager;
  // The activation manager runs in another process.
  const HRESULT created = CoCreateInstance(kActivationManagerClass, nullptr, CLSCTX_LOCAL_SERVER,
                                           kActivationManagerInterface, manager.PutVoid());
  if (FAILED(created)) return created;
  if (!manager) return E_NOINTERFACE;
  // The app's window is to come up in front, as a started program's does:
  // the manager's process, not the app's, is the one Kestrum lets take the
  // foreground.
  CoAllowSetForegroundWindow(manager.get(), nullptr);
  processId = 0;
  return manager->ActivateApplication(appUserModelId.c_str(), nullptr, kNoActivationOptions, &processId);
}

bool ActivateStoreApp(AppActivator& activator, const std::wstring& appUserModelId, StartedProcess& started) {
  DWORD processId = 0;
  if (FAILED(activator.Activate(appUserModelId, processId)) || processId == 0) return false;
  // Enough to wait for its end and to ask its integrity level, and nothing
  // more: an app container grants little else.
  KernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  if (!process) return false;
  started.Process = std::move(process);
  started.Thread.reset();
  started.Id = processId;
  return true;
}
