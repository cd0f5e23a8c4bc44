// What every modal window of the settings shares, shown with the entry
// dialog in this process: a user on a thread of their own closes it each
// way a user can, while its loop runs on this one.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include "host/forms/modal_dialog.h"
#include "host/settings_ui/entry_dialog.h"
#include "host/settings_ui/settings_ids.h"
#include "host/tests/support/kestrum_process.h"

using namespace settings_ids;

namespace {

constexpr unsigned kWait = 15000;

// A visible top-level window that owns the dialogs, as the settings window
// does.
class OwnerWindow {
 public:
  OwnerWindow()
      : window_(CreateWindowExW(0, L"STATIC", L"Owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                                GetModuleHandleW(nullptr), nullptr)) {}
  ~OwnerWindow() { DestroyWindow(window_); }
  HWND get() const { return window_; }

 private:
  HWND window_;
};

HWND WaitForShown(const wchar_t* className) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        found = FindWindowW(className, nullptr);
        return found && IsWindowVisible(found);
      },
      kWait);
  return found && IsWindowVisible(found) ? found : nullptr;
}

struct CloseCase {
  const char* way;
  std::function<void(HWND dialog)> close;
  bool ok;
};

}  // namespace

TEST(ModalDialog, TheOwnerIsDisabledWhileItShowsAndEnabledHoweverItCloses) {
  const CloseCase cases[] = {
      {"the OK button", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }, true},
      {"Enter in a field", [](HWND dialog) { PostMessageW(GetDlgItem(dialog, kNameField), WM_KEYDOWN, VK_RETURN, 0); },
       true},
      {"the Cancel button", [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); },
       false},
      {"Esc", [](HWND dialog) { PostMessageW(GetDlgItem(dialog, kNameField), WM_KEYDOWN, VK_ESCAPE, 0); }, false},
      {"the close box", [](HWND dialog) { PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
  };
  const OwnerWindow owner;
  EntryDialog dialog;
  dialog.SetFields(L"Player", L"C:\\player.exe");
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.way);
    bool ownerEnabledWhileShown = true;
    bool shown = false;
    std::thread user([&] {
      const HWND entry = WaitForShown(L"TFormn");
      if (!entry) return;
      shown = true;
      ownerEnabledWhileShown = IsWindowEnabled(owner.get()) != FALSE;
      c.close(entry);
      // A way that did not close it must not leave the loop waiting for ever.
      if (!WaitUntil([&] { return !IsWindowVisible(entry); }, kWait)) {
        PostMessageW(entry, WM_COMMAND, IDCANCEL, 0);
      }
    });
    const bool ok = dialog.Run(owner.get(), L"Edit menu item");
    user.join();
    ASSERT_TRUE(shown);
    EXPECT_EQ(ok, c.ok);
    EXPECT_FALSE(ownerEnabledWhileShown);
    EXPECT_TRUE(IsWindowEnabled(owner.get()));
    EXPECT_FALSE(IsWindowVisible(dialog.Handle()));
  }
}

TEST(ModalDialog, TheOwnerDisabledScopeEnablesTheOwnerOnEveryWayOutOnce) {
  const OwnerWindow owner;
  try {
    const OwnerDisabled disabled(owner.get());
    EXPECT_FALSE(IsWindowEnabled(owner.get()));
    throw std::runtime_error("an error while the dialog is open");
  } catch (const std::runtime_error&) {
  }
  EXPECT_TRUE(IsWindowEnabled(owner.get())) << "a throw leaves the owner enabled";

  {
    OwnerDisabled disabled(owner.get());
    disabled.Restore();
    EXPECT_TRUE(IsWindowEnabled(owner.get()));
    EnableWindow(owner.get(), FALSE);  // disabled again, by someone else
  }
  EXPECT_FALSE(IsWindowEnabled(owner.get())) << "enabled once, by Restore, not again at the scope's end";
  EnableWindow(owner.get(), TRUE);

  const OwnerDisabled noOwner(nullptr);  // a dialog over no window disables nothing
}
