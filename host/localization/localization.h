#pragma once
// Kestrum's languages: the files in localization\ beside the program, the
// language box that offers them, and applying one at once to every caption
// of the settings window and the entry dialog, the tray menu and tip, the
// hot-key grid's headings and every message text. The language applied
// last is stored and preselected at the next start.
#include <string>
#include <vector>

#include "config/language_file.h"
#include "config/settings_root.h"
#include "host/forms/control.h"
#include "host/menu/menu_window.h"
#include "host/settings_ui/entry_dialog.h"
#include "host/settings_ui/settings_window.h"

class Localization {
 public:
  // languageFolder: the localization\ folder beside the program, with a
  // trailing backslash; the applied language is stored under settingsRoot.
  Localization(SettingsWindow& settings, const SettingsRoot& settingsRoot, std::wstring languageFolder)
      : settings_(settings), settingsRoot_(settingsRoot), languageFolder_(std::move(languageFolder)) {}

  // Start-up, before anything else is loaded: lists the languages in the
  // language box and preselects the stored one, else English, else the
  // first. Nothing is applied yet: start-up speaks the built-in texts.
  void FillLanguageList();
  // Once the entry dialog and the menu exist: the preselected language, if
  // there are languages at all.
  void ApplyStartLanguage(EntryDialog& entryDialog, MenuWindow& menu);
  // The language box's text changed. A picked item applies at once; typed
  // text applies only once it names a language of the list (in any case),
  // so that the first letters of a name change nothing.
  void LanguageBoxChanged(const std::wstring& text, bool picked);
  // language: the file's name without ".ini", which is what is stored.
  void ApplyLanguage(const std::wstring& language);

 private:
  // The language (file name) the box's text stands for, or null.
  const std::wstring* LanguageShownAs(const std::wstring& text, bool picked) const;

  SettingsWindow& settings_;
  const SettingsRoot& settingsRoot_;
  const std::wstring languageFolder_;
  EntryDialog* entryDialog_ = nullptr;
  MenuWindow* menu_ = nullptr;
  std::vector<std::wstring> languages_;   // the files' names, in the order found
  std::vector<std::wstring> shownNames_;  // each in its own language, as the box lists them
};

// Sets the caption of every label, tab page, button, group box and panel in
// container, and of everything inside them, from the section of the window
// that holds it (key: the control's name and ".Caption"). A key the file
// lacks gives "no translation" on labels, tab pages and buttons, and an
// empty caption on group boxes and panels. The path label, the e-mail link
// and the two information labels keep their texts.
void TranslateControls(Control& container, const LanguageFile& file);
// The name of the top-level window that holds control.
std::string OwnerFormName(const Control& control);
