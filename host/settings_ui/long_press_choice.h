#pragma once
// "Long press (ms):" of the Additional page: how long a button with a held
// key list must be held to send that list. Stored as "LongPressMs" in
// [Others] of the global preferences and sent to the on-screen menu.
#include <memory>

#include "config/settings_root.h"
#include "host/forms/control.h"

class LongPressChoice {
 public:
  LongPressChoice(Control& page, const SettingsRoot& settingsRoot);

  void SetMenuWindow(HWND menu) { menu_ = menu; }
  // Reads the stored threshold, shows it and sends it to the menu.
  void Load();
  // WM_COMMAND of the box; true when it was the box's. A value is taken
  // when the box loses the focus, brought within bounds.
  bool HandleCommand(WORD id, WORD code);

 private:
  void Show(uint32_t ms);

  const SettingsRoot& settingsRoot_;
  HWND menu_ = nullptr;
  std::unique_ptr<Control> label_;
  std::unique_ptr<Control> box_;
};
