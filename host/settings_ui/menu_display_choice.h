#pragma once
// "Show the menu on:" of the Additional page: the main display, the display
// of the program in front, or one display by name. Stored as "MenuMonitor"
// in [Others] of the global preferences and sent to the on-screen menu; a
// file without the key means the main display.
#include <memory>
#include <vector>

#include "config/settings_root.h"
#include "host/forms/control.h"

class MenuDisplayChoice {
 public:
  MenuDisplayChoice(Control& page, const SettingsRoot& settingsRoot);

  void SetMenuWindow(HWND menu) { menu_ = menu; }
  // Reads the stored choice, shows it and sends it to the menu.
  void Load();
  // The list's texts anew, in the language in force, with the displays
  // connected now.
  void Refill();
  // WM_COMMAND of the list; true when it was the list's.
  bool HandleCommand(WORD id, WORD code);

 private:
  void Apply();
  void Select(int32_t choice);
  void Send() const;

  const SettingsRoot& settingsRoot_;
  HWND menu_ = nullptr;
  std::unique_ptr<Control> label_;
  std::unique_ptr<Control> list_;
  int32_t choice_ = 0;
};
