/*
 * Turns the language files into the language box's items and applies one of them to the settings
 * window, the entry dialog, the tray menu and hint, the colour names and the message texts.
 * FillLanguageList must run first: languages_ and shownNames_ are parallel lists, equal index for
 * equal language, and LanguageShownAs maps the box's text back through them. Until
 * ApplyStartLanguage has stored the entry dialog and the menu, ApplyLanguage skips their parts.
 */
#include "host/localization/localization.h"

#include "config/config_files.h"
#include "config/language_keys.h"
#include "host/base/builtin_texts.h"
#include "host/forms/colour_box.h"
#include "host/localization/language_folder.h"
#include "win32/code_page.h"

namespace {
constexpr char kPreferencesSection[] = "Localization";
constexpr char kPreferencesKey[] = "Language";
// A language file's name for its language, in that language ("Русский");
// a file without it is listed by its file name.
constexpr char kOwnNameKey[] = "LanguageName";

// A text whose loss would leave the user without a message or a way out:
// the built-in one stands in for a missing key.
std::wstring TextOrBuiltIn(const LanguageFile& file, const char* section, const char* key) {
  // MissingText is looked up through the registered language key for this section and key.
  if (auto text = LanguageText(file, section, key)) return *text;
  return MissingText(*FindLanguageKey(section, key));
}
}  // namespace

std::string OwnerFormName(const Control& control) {
  const Control* top = &control;
  while (top->Parent()) top = top->Parent();
  return top->Name();
}

void TranslateControls(Control& container, const LanguageFile& file) {
  // The list is copied: a caption change never adds or removes controls, but
  // nothing here should depend on that.
  const std::vector<Control*> children = container.Children();
  for (Control* control : children) {
    if (control->KeepsCaptionInEveryLanguage()) continue;
    const std::string section = OwnerFormName(*control);
    const std::string key = control->Name() + ".Caption";
    // Control kinds outside these cases keep their caption, but their children are still
    // translated below.
    switch (control->Kind()) {
      case ControlKind::Label:
      case ControlKind::Page:
      case ControlKind::Button:
        control->SetCaption(LanguageText(file, section, key).value_or(kNoTranslation));
        break;
      case ControlKind::GroupBox:
      case ControlKind::Panel:
        control->SetCaption(LanguageText(file, section, key).value_or(L""));
        break;
      default:
        break;
    }
    // Recurses only into controls that have a window handle; for example, a panel inside a tab
    // page gets its own children translated from the same owner's section.
    if (control->Handle()) TranslateControls(*control, file);
  }
}

void Localization::FillLanguageList() {
  languages_ = FindLanguages(languageFolder_);
  shownNames_.clear();
  for (const std::wstring& language : languages_) {
    // shownNames_ gets one item for each entry of languages_, in the same order. An own name that
    // is present but empty also falls back to the file's name.
    const LanguageFile file = ReadLanguageFile(languageFolder_ + language + L".ini");
    const std::optional<std::wstring> ownName = LanguageText(file, kDialogsSection, kOwnNameKey);
    shownNames_.push_back(ownName && !ownName->empty() ? *ownName : language);
  }
  // With no languages, the stored preference is never read.
  if (languages_.empty()) return;  // the box stays disabled; the built-in texts stay
  const std::wstring stored =
      Widen(settingsRoot_.ReadString(kGlobalPreferencesFile, kPreferencesSection, kPreferencesKey, ""));
  // The stored name is matched with SameLanguageName, so its case does not matter.
  settings_.ShowLanguages(shownNames_, PreselectedLanguage(languages_, stored, SameLanguageName));
}

const std::wstring* Localization::LanguageShownAs(const std::wstring& text, bool picked) const {
  // Typed text may name a language by its own name or by its file's.
  for (size_t i = 0; i < languages_.size(); ++i) {
    // A picked item carries the list's exact text, so it is compared exactly with the shown names.
    // Typed text is compared without case against both the shown name and the file name. The first
    // match wins, and the pointer stays valid until FillLanguageList refills languages_.
    if (picked ? shownNames_[i] == text
               : SameLanguageName(shownNames_[i], text) || SameLanguageName(languages_[i], text)) {
      return &languages_[i];
    }
  }
  return nullptr;
}

void Localization::ApplyStartLanguage(EntryDialog& entryDialog, MenuWindow& menu) {
  entryDialog_ = &entryDialog;
  menu_ = &menu;
  if (languages_.empty()) return;
  // The box's preselected text is handled as a picked item.
  if (const std::wstring* language = LanguageShownAs(settings_.LanguageText(), true)) ApplyLanguage(*language);
}

void Localization::LanguageBoxChanged(const std::wstring& text, bool picked) {
  if (text.empty()) return;
  if (const std::wstring* language = LanguageShownAs(text, picked)) ApplyLanguage(*language);
}

void Localization::ApplyLanguage(const std::wstring& language) {
  const LanguageFile file = ReadLanguageFile(languageFolder_ + language + L".ini");
  if (menu_) {
    menu_->SetTrayMenuTexts(TextOrBuiltIn(file, kMenuSection, "PopupMenu1.N1"),
                            TextOrBuiltIn(file, kMenuSection, "PopupMenu1.N2"),
                            TextOrBuiltIn(file, kMenuSection, "PopupMenu1.N3"));
  }
  MenuPositionText() = TextOrBuiltIn(file, kMenuSection, "MenuPosition");
  std::map<std::string, std::wstring> colourNames;
  // Only the colour names that the file has go into the map.
  for (const std::string& key : ColourNameKeys()) {
    if (auto name = LanguageText(file, kColourNamesSection, key)) colourNames[key] = *name;
  }
  SetColourNames(std::move(colourNames));
  settings_.SetCaption(TextOrBuiltIn(file, kSettingsSection, "Caption"));
  TranslateControls(settings_, file);
  if (entryDialog_) {
    for (const char* name : {"Label1", "Label2", "Button3"}) {
      if (Control* control = FindControl(*entryDialog_, name)) {
        control->SetCaption(
            LanguageText(file, kEntryDialogSection, std::string(name) + ".Caption").value_or(kNoTranslation));
      }
    }
    entryDialog_->SetFilterNames(TextOrBuiltIn(file, kEntryDialogSection, "ExeFilesFilter"),
                                 TextOrBuiltIn(file, kEntryDialogSection, "AllFilesFilter"));
    entryDialog_->SetBrowseTexts({TextOrBuiltIn(file, kEntryDialogSection, "BrowseProgramFile"),
                                  TextOrBuiltIn(file, kEntryDialogSection, "BrowseStoreApp"),
                                  TextOrBuiltIn(file, kEntryDialogSection, "StoreAppsCaption"),
                                  TextOrBuiltIn(file, kEntryDialogSection, "NoStoreApps")});
  }
  MessageTexts& texts = CurrentTexts();
  // Each message key is written through its pointer to a member of the current texts. This must
  // come before SetGridHeadings, which reads two of those fields.
  for (const auto& [key, text] : MessageTexts::Keys()) texts.*text = TextOrBuiltIn(file, kDialogsSection, key);
  if (menu_) menu_->RefreshTrayHint();
  settings_.SetGridHeadings(texts.buttonsHeading, texts.keysHeading);
  settings_.RefillTranslatedLists();
  // The language is stored only after everything has been applied.
  settingsRoot_.WriteString(kGlobalPreferencesFile, kPreferencesSection, kPreferencesKey, Narrow(language));
}
