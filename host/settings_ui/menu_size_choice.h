#pragma once
// "Menu size:" of the Additional page: Classic, Large or Full screen. Stored
// as "MenuSize" in [Others] of the global preferences and sent to the
// on-screen menu; a file without the key is Classic.
#include <functional>
#include <memory>

#include "config/settings_root.h"
#include "host/forms/control.h"
#include "host/menu/menu_layout.h"

class MenuSizeChoice {
 public:
  MenuSizeChoice(Control& page, const SettingsRoot& settingsRoot);

  void SetMenuWindow(HWND menu) { menu_ = menu; }
  // The sample follows the choice.
  std::function<void(MenuSize)> OnChange;
  // Reads the stored choice, shows it and sends it to the menu.
  void Load();
  // The list's texts anew, in the language in force.
  void Refill();
  // WM_COMMAND of the list; true when it was the list's.
  bool HandleCommand(WORD id, WORD code);

 private:
  void Apply();
  void Send() const;

  const SettingsRoot& settingsRoot_;
  HWND menu_ = nullptr;
  std::unique_ptr<Control> label_;
  std::unique_ptr<Control> list_;
  MenuSize size_ = MenuSize::Classic;
};

// What a settings root made by this start holds from the outset: the Large
// menu in strong-contrast colours. Roots from before keep what they hold.
void WriteNewSettingsAppearance(const SettingsRoot& settingsRoot);
