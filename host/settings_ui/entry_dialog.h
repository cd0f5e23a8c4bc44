#pragma once
// The modal dialog that asks for a menu entry's name and the program it
// starts. It is made once and reused: its fields keep their texts from one
// showing to the next, and only editing fills them.
#include <memory>
#include <string>

#include "host/forms/window.h"
#include "win32/handles.h"

class EntryDialog : public Window {
 public:
  EntryDialog();
  ~EntryDialog() override;

  // Shows the dialog over owner with this title until OK or Cancel; true
  // for OK. The caller disables owner beforehand; the dialog enables it again
  // just before it hides, so that Windows hands the activation back to it.
  bool Run(HWND owner, const std::wstring& title);

  std::wstring EntryName() const { return nameField_->Caption(); }
  std::wstring ProgramPath() const { return pathField_->Caption(); }
  void SetFields(const std::wstring& name, const std::wstring& path);
  // The names of the file dialog's two choices: programs, and all files.
  void SetFilterNames(const std::wstring& programs, const std::wstring& allFiles);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum class Result { Open, Ok, Cancel };
  void OkClick();
  void BrowseClick();
  // Fonts, control bounds and the window's size for dpi.
  void ApplyDpi(UINT dpi);

  UINT dpi_ = 96;
  FontHandle font_;
  FontHandle boldFont_;
  std::unique_ptr<Control> nameLabel_;
  std::unique_ptr<Control> nameField_;
  std::unique_ptr<Control> pathLabel_;
  std::unique_ptr<Control> pathField_;
  std::unique_ptr<Control> browseButton_;
  std::unique_ptr<Control> okButton_;
  std::unique_ptr<Control> cancelButton_;
  Result result_ = Result::Open;
  std::wstring programsFilterName_;
  std::wstring allFilesFilterName_;
};
