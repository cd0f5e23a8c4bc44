/*
 * Keeps the long-press threshold in a numeric edit box in step with the global preferences and the
 * on-screen menu. Load and a focus loss both pass the value through LongPressMsOfStored, show the
 * result in the box, and send it to the menu once SetMenuWindow has given one. Only the focus loss
 * writes the value back to the file.
 */
#include "host/settings_ui/long_press_choice.h"

#include <string>

#include "common/text.h"
#include "config/config_files.h"
#include "host/forms/system_controls.h"
#include "host/menu/control_messages.h"
#include "host/menu/menu_messages.h"
#include "host/remote/press_timing.h"
#include "host/settings_ui/settings_ids.h"
#include "win32/code_page.h"

namespace {
constexpr char kOthersSection[] = "Others";
}  // namespace

LongPressChoice::LongPressChoice(Control& page, const SettingsRoot& settingsRoot) : settingsRoot_(settingsRoot) {
  // Under the sample, left of the menu controls.
  label_ = MakeLabel("LongPressLabel", &page, {214, 199, 112, 16}, L"Long press (ms):");
  const std::wstring shown = std::to_wstring(PressTiming::kDefaultLongPressMs);
  box_ = MakeControl("LongPressEdit", ControlKind::Edit, &page, L"EDIT",
                     WS_TABSTOP | WS_BORDER | ES_NUMBER | ES_AUTOHSCROLL, {328, 196, 48, 21},
                     settings_ids::kLongPressEdit, shown.c_str());
  // Five digits, so the box holds at most 99999.
  SendMessageW(box_->Handle(), EM_LIMITTEXT, 5, 0);
}

void LongPressChoice::Show(uint32_t ms) { SetWindowTextW(box_->Handle(), std::to_wstring(ms).c_str()); }

void LongPressChoice::Load() {
  const uint32_t ms =
      LongPressMsOfStored(settingsRoot_.ReadInt(kGlobalPreferencesFile, kOthersSection, kLongPressMsKey));
  Show(ms);
  if (menu_) SendControlRecord(menu_, UM_SETLONGPRESS, {static_cast<int32_t>(ms)});
}

bool LongPressChoice::HandleCommand(WORD id, WORD code) {
  if (id != settings_ids::kLongPressEdit) return false;
  // Other notifications of the box are claimed but ignored, so the value is taken once on leaving
  // the box rather than on every keystroke.
  if (code != EN_KILLFOCUS) return true;
  wchar_t text[16] = {};
  GetWindowTextW(box_->Handle(), text, 16);
  // The box takes digits only, five at most: no number there is none typed.
  const uint32_t ms = LongPressMsOfStored(ParseStrictInt(Narrow(text)));
  // Showing the normalised value puts back what was really stored when the typed one was out of
  // bounds.
  Show(ms);
  settingsRoot_.WriteInt(kGlobalPreferencesFile, kOthersSection, kLongPressMsKey, static_cast<int32_t>(ms));
  if (menu_) SendControlRecord(menu_, UM_SETLONGPRESS, {static_cast<int32_t>(ms)});
  return true;
}
