// The smallest real receiver plug-in, to read beside the contract in
// plugin_api/kestrum_plugin.h: every export, in the order the host drives
// them, the optional ShutdownDriver and DriverStatus included. Its remote
// is software: a program presses a button by writing the button's name
// ("Up") to the mailslot \\.\mailslot\KestrumExample, and the next poll
// posts that button. Every handle it keeps has an owner (win32/handles.h)
// that closes it. Built with the tests, never shipped.
#include <windows.h>

#include <iterator>
#include <string>

#include "common/guarded_export.h"
#include "plugin_api/kestrum_plugin.h"
#include "plugins/plugin_common/press_phases.h"
#include "plugins/plugin_common/receiver_lifecycle.h"
#include "plugins/plugin_common/status_text.h"
#include "win32/handles.h"

namespace {
// A button's index is its place in this list; its code is what is posted.
struct Button {
  const char* Name;
  int32_t Code;
};
constexpr Button kButtons[] = {{"Menu", 28}, {"Up", 35}, {"Down", 33}, {"OK", 34}, {"Back", 8}};
constexpr int32_t kButtonCount = static_cast<int32_t>(std::size(kButtons));
bool InList(int32_t index) { return index >= 0 && index < kButtonCount; }

// The receiver. Read timeout 0: a read never waits, as a poll must not.
// The owner closes the mailslot when the receiver goes; a mailslot that
// could not be made is an empty owner.
struct MailslotRemote {
  KernelHandle slot{CreateMailslotA("\\\\.\\mailslot\\KestrumExample", 0, 0, nullptr)};
  UINT duMessage = RegisterWindowMessageA(kDuMessageName);

  void PrepareForLoaderLock() {}  // closing a handle waits for no thread
};
ReceiverLifecycle<MailslotRemote> Remote;
}  // namespace

// Load and unload. The loader lock is held here: the receiver is stopped
// here only for a host that never called ShutdownDriver.
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(module);
  if (reason == DLL_PROCESS_DETACH) Remote.Detach(/*processEnding=*/reserved != nullptr);
  return TRUE;
}

// The scan loads every plug-in, asks its name and unloads it again.
KESTRUM_EXPORT void KESTRUM_CALL DriverName(CountedName* name) { SetCountedName(*name, "Example"); }

// Activation reads the list once. A constant list needs no receiver; a
// plug-in whose list comes from its receiver calls Remote.Get() here first.
KESTRUM_EXPORT void KESTRUM_CALL GetButtonsCount(int32_t* count) { *count = kButtonCount; }

KESTRUM_EXPORT void KESTRUM_CALL GetButtonNames(CountedName* name, int32_t index) {
  SetCountedName(*name, InList(index) ? kButtons[index].Name : "");
}

KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) { return InList(index) ? kButtons[index].Code : -1; }

// Polling: the first call starts the receiver. Reading allocates, and may
// throw, so the body is guarded. Without the mailslot nothing can arrive:
// false stops the polls.
KESTRUM_EXPORT uint8_t KESTRUM_CALL InitCatchDu() {
  return GuardedExport(0, [] {
    const MailslotRemote* remote = Remote.Get();
    if (remote == nullptr || !remote->slot) return uint8_t{0};
    DWORD size = 0;
    while (GetMailslotInfo(remote->slot.get(), nullptr, &size, nullptr, nullptr) && size != MAILSLOT_NO_MESSAGE) {
      std::string name(size, '\0');
      if (!ReadFile(remote->slot.get(), name.data(), size, &size, nullptr)) break;
      name.resize(size);
      for (const Button& button : kButtons) {
        if (name != button.Name) continue;
        // Posted, never sent: the host's windows may be busy. A name is a
        // tap: for a host that asked for phases, a press and its release;
        // for any other host, the press alone with lParam 0.
        const auto post = [remote](int32_t code, int32_t lParam) {
          PostMessageA(HWND_BROADCAST, remote->duMessage, static_cast<WPARAM>(code), lParam);
        };
        PostPressEvent(post, button.Code, kPressDown, /*olderHostsSeeIt=*/true);
        PostPressEvent(post, button.Code, kPressUp, /*olderHostsSeeIt=*/false);
      }
    }
    return uint8_t{1};
  });
}

// Status, about once a second while active, answered from what is known:
// ready with the mailslot; failed when it could not be made (another program
// holds that name), with the reason for the user.
KESTRUM_EXPORT int32_t KESTRUM_CALL DriverStatus(char* text, int32_t size) {
  return GuardedExport(int32_t{kDriverFailed}, [&] {
    const MailslotRemote* remote = Remote.Get();
    if (remote == nullptr || !remote->slot) {
      WriteStatusText(text, size, "the mailslot \\\\.\\mailslot\\KestrumExample is taken");
      return int32_t{kDriverFailed};
    }
    WriteStatusText(text, size, "");
    return int32_t{kDriverReady};
  });
}

// Optional: the host says it understands press phases (plugin_api's 4a).
// Answering the version makes every post carry its phase from now on.
KESTRUM_EXPORT int32_t KESTRUM_CALL UsePressPhases(int32_t hostVersion) { return AgreeToPressPhases(hostVersion); }

// Before the unload, outside the loader lock: the receiver stops here.
KESTRUM_EXPORT void KESTRUM_CALL ShutdownDriver() { Remote.ShutDown(); }
