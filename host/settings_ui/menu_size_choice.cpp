/*
 * Keeps the menu-size drop-down, the stored MenuSize value, the page's sample and the on-screen
 * menu in step. The list's item positions are the stored values themselves, so Load, Apply and
 * Refill move between them with plain casts. Apply stores the selection and, like Load, calls
 * Send, which tells OnChange first and then the menu.
 */
#include "host/settings_ui/menu_size_choice.h"

#include <commctrl.h>

#include <string>

#include "config/config_files.h"
#include "host/base/builtin_texts.h"
#include "host/forms/colours.h"
#include "host/forms/system_controls.h"
#include "host/menu/control_messages.h"
#include "host/menu/menu_messages.h"
#include "host/settings_ui/settings_ids.h"

namespace {
constexpr char kOthersSection[] = "Others";
constexpr char kColourSection[] = "ColorScheme";
}  // namespace

MenuSizeChoice::MenuSizeChoice(Control& page, const SettingsRoot& settingsRoot) : settingsRoot_(settingsRoot) {
  // Right of the speed slider, under the menu controls.
  label_ = MakeLabel("MenuSizeLabel", &page, {420, 246, 148, 16}, L"Menu size:");
  list_ = MakeControl("MenuSizeList", ControlKind::ComboBox, &page, WC_COMBOBOXW, WS_TABSTOP | CBS_DROPDOWNLIST,
                      {420, 262, 148, 120}, settings_ids::kMenuSizeList);
  Refill();
}

void MenuSizeChoice::Refill() {
  const HWND list = list_->Handle();
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  const MessageTexts& texts = CurrentTexts();
  // In the order of the stored values.
  for (const std::wstring* text : {&texts.menuSizeClassic, &texts.menuSizeLarge, &texts.menuSizeFullScreen}) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text->c_str()));
  }
  // Refilling clears the selection, so it is set again from size_.
  SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(size_), 0);
}

void MenuSizeChoice::Load() {
  // Load only moves the selection; the texts stay as Refill last left them.
  size_ = MenuSizeOfStored(settingsRoot_.ReadInt(kGlobalPreferencesFile, kOthersSection, kMenuSizeKey));
  SendMessageW(list_->Handle(), CB_SETCURSEL, static_cast<WPARAM>(size_), 0);
  Send();
}

void MenuSizeChoice::Apply() {
  // The selection passes through MenuSizeOfStored just like a value read from the file.
  size_ = MenuSizeOfStored(static_cast<int32_t>(SendMessageW(list_->Handle(), CB_GETCURSEL, 0, 0)));
  settingsRoot_.WriteInt(kGlobalPreferencesFile, kOthersSection, kMenuSizeKey, static_cast<int32_t>(size_));
  Send();
}

void MenuSizeChoice::Send() const {
  // Either target may be absent: an unset OnChange, or a menu window not yet given, is skipped.
  if (OnChange) OnChange(size_);
  if (menu_) SendControlRecord(menu_, UM_SETMENUSIZE, {static_cast<int32_t>(size_)});
}

bool MenuSizeChoice::HandleCommand(WORD id, WORD code) {
  if (id != settings_ids::kMenuSizeList) return false;
  if (code == CBN_SELCHANGE) Apply();
  return true;
}

void WriteNewSettingsAppearance(const SettingsRoot& settingsRoot) {
  // White names on black, the highlighted one black on a yellow bar: the
  // strongest contrast the colour lists name, readable across a room.
  settingsRoot.WriteInt(kGlobalPreferencesFile, kColourSection, "ActiveMenuItem", kStrongActiveColour);
  settingsRoot.WriteInt(kGlobalPreferencesFile, kColourSection, "PassiveMenuItem", kStrongPassiveColour);
  settingsRoot.WriteInt(kGlobalPreferencesFile, kColourSection, "Background", kStrongBackgroundColour);
  // The size is written as its enum value, the same number Load reads back.
  settingsRoot.WriteInt(kGlobalPreferencesFile, kOthersSection, kMenuSizeKey, static_cast<int32_t>(MenuSize::Large));
}
