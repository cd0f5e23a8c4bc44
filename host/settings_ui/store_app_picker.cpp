/*
 * A modal list of Store apps whose controls are built once in the constructor and filled on each
 * Pick. Pick loads the names in the given order, so a row index is an index into apps. It shows a
 * label in place of the list when apps is empty, runs the modal loop, and then turns the selected
 * row back into a copy of that app. A double click on a name goes to OkClick, which accepts only
 * when a row is selected.
 */
#include "host/settings_ui/store_app_picker.h"

#include "host/forms/dpi.h"
#include "host/forms/system_controls.h"
#include "host/settings_ui/settings_ids.h"

namespace {
using namespace settings_ids;
// The client area at 96 DPI.
constexpr int kWidth96 = 360;
constexpr int kHeight96 = 300;
}  // namespace

StoreAppPicker::StoreAppPicker() : ModalDialog("StoreApps", L"KestrumStoreApps", kWidth96, kHeight96) {
  list_ = MakeControl("ListBox1", ControlKind::ListBox, this, L"LISTBOX",
                      WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, {8, 8, 344, 250}, kStoreAppList, L"",
                      WS_EX_CLIENTEDGE);
  noApps_ = MakeControl("Label1", ControlKind::Label, this, L"STATIC", SS_NOPREFIX | SS_CENTER, {8, 110, 344, 40},
                        kNoStoreAppsLabel, L"");
  okButton_ = MakeControl("Button1", ControlKind::Button, this, L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON,
                          {191, 267, 78, 25}, IDOK, L"&Ok");
  cancelButton_ = MakeControl("Button2", ControlKind::Button, this, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON,
                              {274, 267, 78, 25}, IDCANCEL, L"&Cancel");
  // The control rectangles above are in 96-DPI client units; they are scaled with the window's own
  // DPI.
  ApplyDpi(WindowDpi(Handle()));
}

StoreAppPicker::~StoreAppPicker() = default;

std::optional<StoreApp> StoreAppPicker::Pick(HWND owner, const std::vector<StoreApp>& apps,
                                             const StoreAppPickerTexts& texts) {
  SetCaption(texts.Caption);
  SendMessageW(list_->Handle(), LB_RESETCONTENT, 0, 0);
  // Items in the order given (the list does not sort), so an item's index
  // is the app's.
  for (const StoreApp& app : apps) {
    SendMessageW(list_->Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(app.Name.c_str()));
  }
  const bool none = apps.empty();
  noApps_->SetCaption(none ? texts.NoApps : std::wstring());
  noApps_->SetVisible(none);
  list_->SetVisible(!none);
  // With OK disabled, OkClick returns at once, so nothing can be accepted from an empty list.
  okButton_->SetEnabled(!none);
  // Row 0 starts selected, so pressing OK right away picks apps[0].
  if (!none) SendMessageW(list_->Handle(), LB_SETCURSEL, 0, 0);

  const bool ok = ShowModal(owner);
  const LRESULT picked = SendMessageW(list_->Handle(), LB_GETCURSEL, 0, 0);
  // Cancel gives nothing even with a row selected; a negative result (LB_ERR) and a row past the
  // end of apps are both refused.
  if (!ok || picked < 0 || static_cast<size_t>(picked) >= apps.size()) return std::nullopt;
  return apps[static_cast<size_t>(picked)];
}

// Cancel takes the focus when OK is disabled, that is, when there are no apps.
void StoreAppPicker::FocusFirstControl() { SetFocus(okButton_->Enabled() ? list_->Handle() : cancelButton_->Handle()); }

void StoreAppPicker::OkClick() {
  if (!okButton_->Enabled() || SendMessageW(list_->Handle(), LB_GETCURSEL, 0, 0) == LB_ERR) return;
  Accept();
}

void StoreAppPicker::ControlCommand(WORD id, WORD notification) {
  if (id == kStoreAppList && notification == LBN_DBLCLK) OkClick();
}
