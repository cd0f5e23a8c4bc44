#pragma once
// The modal list of the Start menu's programs behind "Add from Start
// menu...": one line per program with its icon, its entry name and its
// path, each with a tick box. Made for one showing.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/forms/window.h"
#include "host/settings_ui/start_menu_programs.h"
#include "win32/handles.h"

class StartMenuDialog : public Window {
 public:
  // The programs' names and paths in the menu file's form.
  explicit StartMenuDialog(std::vector<StartMenuProgram> programs);
  ~StartMenuDialog() override;

  // Shows the list over owner until OK or Cancel. The caller disables owner
  // beforehand; the dialog enables it again just before it hides, so that
  // Windows hands the activation back to it. On OK the programs ticked, in
  // the list's order; nothing on Cancel.
  std::optional<std::vector<StartMenuProgram>> Run(HWND owner);

 protected:
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  enum class Result { Open, Ok, Cancel };
  void FillList();
  void ApplyDpi(UINT dpi);

  std::vector<StartMenuProgram> programs_;
  UINT dpi_ = 96;
  FontHandle font_;
  std::unique_ptr<Control> list_;
  std::unique_ptr<Control> okButton_;
  std::unique_ptr<Control> cancelButton_;
  Result result_ = Result::Open;
};
