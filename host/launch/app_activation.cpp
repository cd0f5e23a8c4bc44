#include "host/launch/app_activation.h"

#include <objbase.h>
#include <shobjidl.h>

#include "win32/com_ref.h"

namespace {

// Windows 8's application activation manager, declared here: the build
// targets Windows 7, whose headers leave it out. The methods stand in the
// order of the documented interface (IApplicationActivationManager); only
// the first is called.
struct ActivationManager : public IUnknown {
  virtual HRESULT STDMETHODCALLTYPE ActivateApplication(LPCWSTR appUserModelId, LPCWSTR arguments, int options,
                                                        DWORD* processId) = 0;
  virtual HRESULT STDMETHODCALLTYPE ActivateForFile(LPCWSTR appUserModelId, IShellItemArray* items, LPCWSTR verb,
                                                    DWORD* processId) = 0;
  virtual HRESULT STDMETHODCALLTYPE ActivateForProtocol(LPCWSTR appUserModelId, IShellItemArray* items,
                                                        DWORD* processId) = 0;
};

// CLSID_ApplicationActivationManager, IID_IApplicationActivationManager.
constexpr CLSID kActivationManagerClass = {0x45ba127d, 0x10a8, 0x46ea, {0x8a, 0xb7, 0x56, 0xea, 0x90, 0x78, 0x94, 0x3c}};
constexpr IID kActivationManagerInterface = {
    0x2e941141, 0x7f97, 0x4756, {0xba, 0x1d, 0x9d, 0xec, 0xde, 0x89, 0x4a, 0x3d}};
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
  CoAllowSetForegroundWindow(manager.Get(), nullptr);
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
