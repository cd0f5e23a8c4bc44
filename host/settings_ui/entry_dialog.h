#pragma once
// The modal dialog that asks for a menu entry's name and the program it
// starts. It is made once and reused: its fields keep their texts from one
// showing to the next, and only editing fills them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/forms/modal_dialog.h"
#include "host/settings_ui/store_app_list.h"
#include "win32/handles.h"

// The texts of "&Browse..."'s two choices and of the list of Store apps.
struct BrowseTexts {
  std::wstring ProgramFile;     // the file dialog
  std::wstring StoreApp;        // the list of Store apps
  std::wstring StoreAppsTitle;  // that list's title
  std::wstring NoStoreApps;     // what it shows when there is no app to list
};

// Where the list of Store apps comes from: the shell's Applications folder
// unless replaced (Wine has no Store apps to test with).
using StoreAppSource = std::function<std::vector<StoreApp>()>;

class EntryDialog : public ModalDialog {
 public:
  EntryDialog();
  ~EntryDialog() override;

  // Shows the dialog over owner with this title until OK or Cancel; true
  // for OK.
  bool Run(HWND owner, const std::wstring& title);

  std::wstring EntryName() const { return nameField_->Caption(); }
  std::wstring ProgramPath() const { return pathField_->Caption(); }
  void SetFields(const std::wstring& name, const std::wstring& path);
  // The names of the file dialog's two choices: programs, and all files.
  void SetFilterNames(const std::wstring& programs, const std::wstring& allFiles);
  void SetBrowseTexts(BrowseTexts texts) { browseTexts_ = std::move(texts); }
  void SetStoreAppSource(StoreAppSource source) { storeApps_ = std::move(source); }

 private:
  // OK with a field empty, or with the name that stands for all programs,
  // says so and leaves the dialog open.
  void OkClick() override;
  void ControlCommand(WORD id, WORD notification) override;
  void FocusFirstControl() override;
  // "&Browse..." offers two ways to fill the path field: a program file,
  // or a Store app.
  void BrowseClick();
  void BrowseProgramFile();
  void BrowseStoreApp();
  // The labels' bold font.
  void DpiApplied(UINT dpi) override;

  FontHandle boldFont_;
  std::unique_ptr<Control> nameLabel_;
  std::unique_ptr<Control> nameField_;
  std::unique_ptr<Control> pathLabel_;
  std::unique_ptr<Control> pathField_;
  std::unique_ptr<Control> browseButton_;
  std::unique_ptr<Control> okButton_;
  std::unique_ptr<Control> cancelButton_;
  std::wstring programsFilterName_;
  std::wstring allFilesFilterName_;
  BrowseTexts browseTexts_;
  StoreAppSource storeApps_;
};
