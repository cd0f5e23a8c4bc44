/*
 * Shows, edits and stores the remote description file's path in the active receiver's preferences
 * file, under section LircLink and key DescriptionFile. Load decides by receiver name whether the
 * row is shown, and fills the field from storage. Apply runs when the field loses focus or after a
 * file is picked. It writes only when the trimmed text differs from what is stored, and then calls
 * the changed callback. An empty path deletes the key instead of storing an empty value.
 */
#include "host/settings_ui/description_file_choice.h"

#include <commdlg.h>

#include "common/text.h"
#include "common/user_error.h"
#include "host/forms/system_controls.h"
#include "host/settings_ui/settings_ids.h"
#include "win32/code_page.h"

namespace {
// The receiver that reads it, and where its plug-in looks for it.
constexpr char kDescribedReceiver[] = "WinLirc";
constexpr char kSection[] = "LircLink";
constexpr char kKey[] = "DescriptionFile";
}  // namespace

DescriptionFileChoice::DescriptionFileChoice(Control& page, const SettingsRoot& settingsRoot,
                                             const ActiveReceiver& receiver, std::function<void()> changed)
    : settingsRoot_(settingsRoot), receiver_(receiver), changed_(std::move(changed)) {
  label_ = MakeLabel("DescriptionFileLabel", &page, {16, 222, 300, 16}, L"Remote description file:");
  field_ =
      MakeControl("DescriptionFileField", ControlKind::Edit, &page, L"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL,
                  {16, 241, 440, 22}, settings_ids::kDescriptionFileField);
  browseButton_ = MakeButton("DescriptionFileBrowseButton", &page, {462, 240, 94, 25},
                             settings_ids::kDescriptionFileBrowse, L"&Browse...");
}

DescriptionFileChoice::~DescriptionFileChoice() = default;

std::string DescriptionFileChoice::Stored() const {
  // An absent key reads as an empty string, so leaving an empty field for a receiver with nothing
  // stored writes nothing and does not call changed.
  return settingsRoot_.ReadString(receiver_.PreferencesFile(), kSection, kKey, "");
}

void DescriptionFileChoice::Load() {
  // The receiver name is compared without regard to case. For other receivers the field is also
  // emptied, so no earlier receiver's path remains in it.
  const bool shown = EqualsIgnoreCase(receiver_.Name(), kDescribedReceiver);
  for (Control* control : {label_.get(), field_.get(), browseButton_.get()}) control->SetVisible(shown);
  field_->SetCaption(shown ? Widen(Stored()) : L"");
}

void DescriptionFileChoice::Apply() {
  std::string path;
  // The plug-in reads the file's name in this system's code page.
  if (!NarrowExactly(field_->Caption(), path)) {
    // The UserError leaves this function before anything is stored; the caller of HandleCommand or
    // BrowseClick receives it.
    throw UserError("'" + Narrow(field_->Caption()) + "' holds characters that this system's code page cannot store");
  }
  // Trimmed before the comparison, so a text that differs from the stored one only in what
  // TrimControls removes does not count as a change.
  path = std::string(TrimControls(path));
  if (path == Stored()) return;
  if (path.empty()) {
    settingsRoot_.DeleteKey(receiver_.PreferencesFile(), kSection, kKey);
  } else {
    settingsRoot_.WriteString(receiver_.PreferencesFile(), kSection, kKey, path);
  }
  if (changed_) changed_();
}

void DescriptionFileChoice::BrowseClick(HWND owner) {
  std::wstring file(MAX_PATH * 2, L'\0');
  const std::wstring current = field_->Caption();
  // The current text seeds the buffer only if at least one NUL still follows it; a longer text
  // leaves the dialog's file box empty.
  if (current.size() < file.size()) file.replace(0, current.size(), current);
  OPENFILENAMEW open{};
  open.lStructSize = sizeof open;
  open.hwndOwner = owner;
  open.lpstrFilter = L"LIRC (*.conf)\0*.conf\0*.*\0*.*\0";
  open.lpstrFile = file.data();
  open.nMaxFile = static_cast<DWORD>(file.size());
  // OFN_NOCHANGEDIR keeps the process's current folder. OFN_FILEMUSTEXIST makes the dialog refuse
  // names of files that do not exist.
  open.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST;
  // On Cancel, or if the dialog fails, the field and the stored value stay as they were.
  if (!GetOpenFileNameW(&open)) return;
  field_->SetCaption(file.c_str());
  Apply();
}

bool DescriptionFileChoice::HandleCommand(HWND owner, WORD id, WORD code) {
  if (id == settings_ids::kDescriptionFileField) {
    // The path is stored when the field loses focus, not on each keystroke; the field's other
    // notifications are still reported as handled.
    if (code == EN_KILLFOCUS) Apply();
    return true;
  }
  if (id == settings_ids::kDescriptionFileBrowse) {
    if (code == BN_CLICKED) BrowseClick(owner);
    return true;
  }
  return false;
}
