#pragma once
// Starting a Store app: Windows activates a packaged app by its
// AppUserModelID and tells which process runs it. The activation is a seam,
// so that the launcher's handling of a Store app is tested where the system
// has none (Wine).
#include <windows.h>

#include <memory>
#include <string>

#include "host/launch/launcher.h"

class AppActivator {
 public:
  virtual ~AppActivator() = default;
  // Starts the app, or brings it forward when it runs already; its process
  // id in processId.
  virtual HRESULT Activate(const std::wstring& appUserModelId, DWORD& processId) = 0;
};

// The system's: IApplicationActivationManager, Windows 8 and later. On a
// system without it the activation fails, as for an app that is not installed.
class ShellAppActivator final : public AppActivator {
 public:
  HRESULT Activate(const std::wstring& appUserModelId, DWORD& processId) override;
};

// Activates the app and holds its process as a started program's: open to
// wait for its end and to read its token. False when the activation fails or
// the process cannot be opened.
bool ActivateStoreApp(AppActivator& activator, const std::wstring& appUserModelId, StartedProcess& started);
