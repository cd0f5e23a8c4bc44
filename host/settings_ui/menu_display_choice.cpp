/*
 * Fills a drop-down list with the two fixed menu places and the displays connected now. The chosen
 * value is kept in choice_ and mirrored to the global preferences and the on-screen menu. Item
 * positions and stored values are converted through MenuDisplayItemOfChoice and
 * MenuDisplayChoiceOfItem. Refill runs at construction, before the list drops down and after a
 * change.
 */
#include "host/settings_ui/menu_display_choice.h"

#include <commctrl.h>

#include <string>

#include "config/config_files.h"
#include "host/base/builtin_texts.h"
#include "host/forms/system_controls.h"
#include "host/menu/control_messages.h"
#include "host/menu/displays.h"
#include "host/menu/menu_display.h"
#include "host/menu/menu_messages.h"
#include "host/settings_ui/settings_ids.h"

namespace {
constexpr char kOthersSection[] = "Others";
constexpr char kMenuDisplayKey[] = "MenuMonitor";

std::wstring DisplayItem(size_t number, const Display& display) {
  // For example "1: name, 1920 × 1080", with the number counting from 1.
  return std::to_wstring(number) + L": " + display.name + L", " + std::to_wstring(display.bounds.Width()) +
         L" \u00d7 " + std::to_wstring(display.bounds.Height());
}
}  // namespace

MenuDisplayChoice::MenuDisplayChoice(Control& page, const SettingsRoot& settingsRoot) : settingsRoot_(settingsRoot) {
  label_ = MakeLabel("MenuDisplayLabel", &page, {16, 296, 190, 16}, L"Show the menu on:");
  list_ = MakeControl("MenuDisplayList", ControlKind::ComboBox, &page, WC_COMBOBOXW,
                      WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, {210, 292, 358, 200}, settings_ids::kMenuDisplayList);
  Refill();
}

void MenuDisplayChoice::Refill() {
  const HWND list = list_->Handle();
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  const MessageTexts& texts = CurrentTexts();
  const auto add = [&](const std::wstring& text) {
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  };
  add(texts.menuOnMainDisplay);
  add(texts.menuOnFrontDisplay);
  const std::vector<Display> displays = ListDisplays();
  for (size_t i = 0; i < displays.size(); ++i) add(DisplayItem(i + 1, displays[i]));
  // A stored display that is not connected now keeps its place in the
  // list, so the page shows what is stored; the menu meanwhile goes to the
  // main display.
  for (int32_t gone = static_cast<int32_t>(displays.size()) + 1; gone <= choice_; ++gone) {
    std::wstring text;
    try {
      text = FormatTranslated(texts.menuOnGoneDisplay, std::to_wstring(gone));
    } catch (const BrokenMessageText&) {
      text = std::to_wstring(gone);
    }
    add(text);
  }
  // CB_RESETCONTENT cleared the selection, so it is set again from choice_ once the list is
  // rebuilt.
  SendMessageW(list, CB_SETCURSEL, MenuDisplayItemOfChoice(choice_), 0);
}

void MenuDisplayChoice::Select(int32_t choice) {
  choice_ = MenuDisplayChoiceOfItem(MenuDisplayItemOfChoice(choice));
  Refill();
}

void MenuDisplayChoice::Load() {
  Select(settingsRoot_.ReadInt(kGlobalPreferencesFile, kOthersSection, kMenuDisplayKey).value_or(kMenuOnMainDisplay));
  Send();
}

void MenuDisplayChoice::Apply() {
  choice_ = MenuDisplayChoiceOfItem(static_cast<int>(SendMessageW(list_->Handle(), CB_GETCURSEL, 0, 0)));
  settingsRoot_.WriteInt(kGlobalPreferencesFile, kOthersSection, kMenuDisplayKey, choice_);
  Send();
  Refill();  // a display that is gone and no longer stored leaves the list
}

void MenuDisplayChoice::Send() const {
  // Nothing is sent until SetMenuWindow has given a menu window.
  if (menu_) SendControlRecord(menu_, UM_SETMENUDISPLAY, {choice_});
}

bool MenuDisplayChoice::HandleCommand(WORD id, WORD code) {
  if (id != settings_ids::kMenuDisplayList) return false;
  if (code == CBN_DROPDOWN) Refill();  // a display plugged in since
  if (code == CBN_SELCHANGE) Apply();
  return true;
}
