#pragma once
// The list of installed Store apps that "Store app..." of the entry dialog
// shows: the user picks one by its name. Modal over its owner while it
// lives on screen; made for each pick.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/forms/modal_dialog.h"
#include "host/settings_ui/store_app_list.h"

struct StoreAppPickerTexts {
  std::wstring Caption;  // the window's title
  std::wstring NoApps;   // shown in place of the list when there is none
};

class StoreAppPicker : public ModalDialog {
 public:
  StoreAppPicker();
  ~StoreAppPicker() override;

  // Shows apps by name over owner until OK (also Enter, or a double click on
  // a name) or Cancel; the app picked, or nothing.
  std::optional<StoreApp> Pick(HWND owner, const std::vector<StoreApp>& apps, const StoreAppPickerTexts& texts);

 private:
  // OK without a name chosen picks nothing yet: the list stays open.
  void OkClick() override;
  void ControlCommand(WORD id, WORD notification) override;
  void FocusFirstControl() override;

  std::unique_ptr<Control> list_;
  std::unique_ptr<Control> noApps_;
  std::unique_ptr<Control> okButton_;
  std::unique_ptr<Control> cancelButton_;
};
