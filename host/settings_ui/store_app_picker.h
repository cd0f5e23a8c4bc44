#pragma once
// The list of installed Store apps that "Store app..." of the entry dialog
// shows: the user picks one by its name. Modal over its owner while it
// lives on screen; made for each pick.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/forms/window.h"
#include "host/settings_ui/store_app_list.h"
#include "win32/handles.h"

struct StoreAppPickerTexts {
  std::wstring Caption;  // the window's title
  std::wstring NoApps;   // shown in place of the list when there is none
};

class StoreAppPicker : public Window {
 public:
  StoreAppPicker();
  ~StoreAppPicker() override;

  // Shows apps by name over owner until OK (also Enter, or a double click on
  // a name) or Cancel; the app picked, or nothing. The caller disables owner
  // beforehand; it is enabled again before the list hides, so that Windows
  // hands the activation back to it.
  std::optional<StoreApp> Pick(HWND owner, const std::vector<StoreApp>& apps, const StoreAppPickerTexts& texts);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum class Result { Open, Ok, Cancel };
  void OkClick();
  void ApplyDpi(UINT dpi);

  FontHandle font_;
  std::unique_ptr<Control> list_;
  std::unique_ptr<Control> noApps_;
  std::unique_ptr<Control> okButton_;
  std::unique_ptr<Control> cancelButton_;
  Result result_ = Result::Open;
};
