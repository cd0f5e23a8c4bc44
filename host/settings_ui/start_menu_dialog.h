#pragma once
// The modal list of the Start menu's programs behind "Add from Start
// menu...": one line per program with its icon, its entry name and its
// path, each with a tick box. Made for one showing.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/forms/modal_dialog.h"
#include "host/settings_ui/start_menu_programs.h"

class StartMenuDialog : public ModalDialog {
 public:
  // The programs' names and paths in the menu file's form.
  explicit StartMenuDialog(std::vector<StartMenuProgram> programs);
  ~StartMenuDialog() override;

  // Shows the list over owner until OK or Cancel. On OK the programs
  // ticked, in the list's order; nothing on Cancel.
  std::optional<std::vector<StartMenuProgram>> Run(HWND owner);

 private:
  void FillList();
  void FocusFirstControl() override;
  // The list's columns follow the DPI.
  void DpiApplied(UINT dpi) override;

  std::vector<StartMenuProgram> programs_;
  std::unique_ptr<Control> list_;
  std::unique_ptr<Control> okButton_;
  std::unique_ptr<Control> cancelButton_;
};
