/*
 * Builds the modal menu-entry dialog from fixed 96-DPI positions, then loads its texts from the
 * built-in texts. Run sets the title and shows the dialog modally. OkClick checks both fields
 * before Accept closes it, and the results are then read through EntryName and ProgramPath.
 * "&Browse..." opens a popup with two choices: a file dialog that writes the chosen program's
 * path, or a Store app list that writes an entry path for the app and fills in the name if it is
 * empty. BrowseClick reads the browse texts, filter names and app source when it is clicked, so
 * setters called after construction take effect.
 */
#include "host/settings_ui/entry_dialog.h"

#include <commdlg.h>

#include "host/base/builtin_texts.h"
#include "host/forms/dpi.h"
#include "host/forms/fonts.h"
#include "host/forms/system_controls.h"
#include "host/launch/launch_command.h"
#include "host/settings_ui/installed_store_apps.h"
#include "host/settings_ui/settings_ids.h"
#include "host/settings_ui/store_app_picker.h"

namespace {
using namespace settings_ids;
// The client area at 96 DPI.
constexpr int kWidth96 = 530;
constexpr int kHeight96 = 101;
}  // namespace

EntryDialog::EntryDialog() : ModalDialog("Formn", L"TFormn", kWidth96, kHeight96) {
  nameLabel_ =
      MakeControl("Label1", ControlKind::Label, this, L"STATIC", SS_NOPREFIX, {8, 12, 90, 17}, 0, L"Menu item:");
  nameField_ = MakeControl("Edit1", ControlKind::Edit, this, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, {104, 9, 401, 22},
                           kNameField, L"", WS_EX_CLIENTEDGE);
  pathLabel_ =
      MakeControl("Label2", ControlKind::Label, this, L"STATIC", SS_NOPREFIX, {8, 42, 90, 17}, 0, L"Application:");
  pathField_ = MakeControl("Edit2", ControlKind::Edit, this, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, {104, 39, 313, 22},
                           kPathField, L"", WS_EX_CLIENTEDGE);
  browseButton_ = MakeControl("Button3", ControlKind::Button, this, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON,
                              {424, 37, 81, 25}, kBrowseButton, L"&Browse...");
  okButton_ = MakeControl("Button1", ControlKind::Button, this, L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON,
                          {344, 70, 78, 25}, IDOK, L"&Ok");
  cancelButton_ = MakeControl("Button2", ControlKind::Button, this, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON,
                              {427, 70, 78, 25}, IDCANCEL, L"&Cancel");

  // Lays out the controls for the DPI of the window's monitor before the texts and the source are
  // set.
  ApplyDpi(WindowDpi(Handle()));
  SetFilterNames(BuiltInText(kEntryDialogSection, "ExeFilesFilter"),
                 BuiltInText(kEntryDialogSection, "AllFilesFilter"));
  SetBrowseTexts(
      {BuiltInText(kEntryDialogSection, "BrowseProgramFile"), BuiltInText(kEntryDialogSection, "BrowseStoreApp"),
       BuiltInText(kEntryDialogSection, "StoreAppsCaption"), BuiltInText(kEntryDialogSection, "NoStoreApps")});
  // The installed Store apps are read through this function each time the Store choice is taken;
  // SetStoreAppSource can replace it.
  SetStoreAppSource(InstalledStoreApps);
}

void EntryDialog::DpiApplied(UINT dpi) {
  // The labels take the new font before the old one goes.
  FontHandle boldFont(MakeDialogFont(dpi, FW_BOLD));
  SendMessageW(nameLabel_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont.get()), TRUE);
  SendMessageW(pathLabel_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(boldFont.get()), TRUE);
  // The previous bold font is released only here, after both labels have been given the new one.
  boldFont_ = std::move(boldFont);
}

void EntryDialog::SetFilterNames(const std::wstring& programs, const std::wstring& allFiles) {
  programsFilterName_ = programs;
  allFilesFilterName_ = allFiles;
}

EntryDialog::~EntryDialog() = default;

void EntryDialog::SetFields(const std::wstring& name, const std::wstring& path) {
  nameField_->SetCaption(name);
  pathField_->SetCaption(path);
}

bool EntryDialog::Run(HWND owner, const std::wstring& title) {
  SetCaption(title);
  return ShowModal(owner);
}

void EntryDialog::FocusFirstControl() {
  SetFocus(nameField_->Handle());
  // The range 0 to -1 selects all of the name, so typing replaces it.
  SendMessageW(nameField_->Handle(), EM_SETSEL, 0, -1);
}

void EntryDialog::OkClick() {
  // A field of blanks counts as filled in.
  if (nameField_->Caption().empty() || pathField_->Caption().empty()) {
    const MessageTexts& texts = CurrentTexts();
    MessageBoxW(Handle(), texts.emptyField.c_str(), texts.errorCaption.c_str(), MB_OK | MB_ICONERROR);
    return;  // the dialog stays open with its contents
  }
  // "*" names the keys for all programs in the menu file, blanks around it
  // or not (a section name is read without them).
  const std::wstring name = nameField_->Caption();
  // Only blanks and tabs are trimmed. For example, L" * " gives first 1 and last 1, a substring of
  // length 1, "*", so it is refused, while L"**" or L"*a" pass.
  const size_t first = name.find_first_not_of(L" \t");
  if (first != std::wstring::npos && name.substr(first, name.find_last_not_of(L" \t") - first + 1) == L"*") {
    const MessageTexts& texts = CurrentTexts();
    // The message quotes the name as typed, blanks included.
    const std::wstring text = FormatTranslated(texts.reservedName, nameField_->Caption());
    MessageBoxW(Handle(), text.c_str(), texts.errorCaption.c_str(), MB_OK | MB_ICONERROR);
    return;
  }
  Accept();
}

void EntryDialog::ControlCommand(WORD id, WORD) {
  // Only the Browse button's commands are handled here.
  if (id == kBrowseButton) BrowseClick();
}

void EntryDialog::BrowseClick() {
  MenuHandle choices(CreatePopupMenu());
  // If no popup menu can be made, the click does nothing.
  if (!choices) return;
  AppendMenuW(choices.get(), MF_STRING, kBrowseProgramFile, browseTexts_.ProgramFile.c_str());
  AppendMenuW(choices.get(), MF_STRING, kBrowseStoreApp, browseTexts_.StoreApp.c_str());
  // Under the button, as a drop-down.
  RECT button;
  GetWindowRect(browseButton_->Handle(), &button);
  // TPM_RETURNCMD makes the call return the chosen id, or 0 when the menu is dismissed, instead of
  // posting WM_COMMAND, so the choice is handled right here.
  const UINT choice = static_cast<UINT>(TrackPopupMenu(choices.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD,
                                                       button.left, button.bottom, 0, Handle(), nullptr));
  if (choice == kBrowseProgramFile) BrowseProgramFile();
  if (choice == kBrowseStoreApp) BrowseStoreApp();
}

void EntryDialog::BrowseStoreApp() {
  // Without a source, an empty list goes to PickableStoreApps.
  const std::vector<StoreApp> apps = PickableStoreApps(storeApps_ ? storeApps_() : std::vector<StoreApp>());
  StoreAppPicker picker;
  const std::optional<StoreApp> picked =
      picker.Pick(Handle(), apps, {browseTexts_.StoreAppsTitle, browseTexts_.NoStoreApps});
  // Focus returns to the path field whether or not an app was picked.
  SetFocus(pathField_->Handle());
  if (!picked) return;
  pathField_->SetCaption(StoreAppEntryPath(picked->AppUserModelId));
  // The app's name fills the name field only when it is empty, so a name the user typed is kept.
  if (nameField_->Caption().empty()) nameField_->SetCaption(picked->Name);
}

void EntryDialog::BrowseProgramFile() {
  // The file dialog may change the current folder: the launcher and every
  // relative path of ours depend on it.
  wchar_t folder[MAX_PATH * 2] = {};
  // Saved for the restore below. A result of 0, which means failure, or one too large for the
  // buffer skips the restore.
  const DWORD folderLength = GetCurrentDirectoryW(MAX_PATH * 2, folder);
  // The file box starts with the entry's name, padded with NULs to MAX_PATH * 4 characters so it
  // has room for the chosen path.
  std::wstring file = nameField_->Caption();
  file.resize(MAX_PATH * 4, L'\0');
  // Pairs of name and pattern, each ended by a NUL, the list by a second one.
  std::wstring filter = programsFilterName_ + L'\0' + L"*.exe" + L'\0' + allFilesFilterName_ + L'\0' + L"*.*" + L'\0';
  OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = Handle();
  open.lpstrFilter = filter.c_str();
  open.lpstrFile = file.data();
  open.nMaxFile = static_cast<DWORD>(file.size());
  // The dialog opens in the folder above the current one.
  open.lpstrInitialDir = L"..";
  // A name typed without an extension gets .exe.
  open.lpstrDefExt = L"exe";
  open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST;
  // Only a confirmed choice replaces the path; c_str() stops at the first NUL and leaves out the
  // padding.
  if (GetOpenFileNameW(&open)) pathField_->SetCaption(file.c_str());
  if (folderLength > 0 && folderLength < MAX_PATH * 2) SetCurrentDirectoryW(folder);
}
