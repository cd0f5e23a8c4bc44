#pragma once
// "Remote description file:" on the Localization page, for the receivers
// that read a remote description (the WinLIRC receiver): the file chosen
// with "Browse..." or typed in is stored per user in the receiver's
// Preferences.ini, where its plug-in reads it before any system-wide
// setting, and the receiver is activated again so that it reads the file
// at once. Hidden for every other receiver.
#include <functional>
#include <memory>
#include <string>

#include "config/settings_root.h"
#include "host/forms/control.h"
#include "host/remote/active_receiver.h"

class DescriptionFileChoice {
 public:
  // changed: the stored file changed; the receiver must read it again.
  DescriptionFileChoice(Control& page, const SettingsRoot& settingsRoot, const ActiveReceiver& receiver,
                        std::function<void()> changed);
  ~DescriptionFileChoice();

  // Shows the active receiver's stored file, or hides the row.
  void Load();
  // WM_COMMAND of the field and the button; true when it was theirs.
  bool HandleCommand(HWND owner, WORD id, WORD code);

 private:
  void BrowseClick(HWND owner);
  // Stores the field's text when it differs from what is stored.
  void Apply();
  std::string Stored() const;

  const SettingsRoot& settingsRoot_;
  const ActiveReceiver& receiver_;
  std::function<void()> changed_;
  std::unique_ptr<Control> label_;
  std::unique_ptr<Control> field_;
  std::unique_ptr<Control> browseButton_;
};
