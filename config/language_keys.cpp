#include "config/language_keys.h"

#include "common/text.h"

namespace {
constexpr WhenMissing kCaption = WhenMissing::kNoTranslation;
constexpr WhenMissing kGroup = WhenMissing::kEmpty;
constexpr WhenMissing kKeep = WhenMissing::kBuiltIn;
}  // namespace

const std::vector<LanguageKey>& LanguageKeys() {
  static const std::vector<LanguageKey> keys = {
      {kMenuSection, "PopupMenu1.N1", L"Exit", kKeep},
      {kMenuSection, "PopupMenu1.N2", L"Preferences...", kKeep},
      // Below the rows of the Large and Full screen menu: %1 is the
      // highlighted entry's number, %2 the number of entries.
      {kMenuSection, "MenuPosition", L"%1 of %2", kKeep},
      {kMenuSection, "PopupMenu1.N3", L"Show menu", kKeep},

      {kSettingsSection, "Caption", L"Kestrum", kKeep},
      {kSettingsSection, "TabSheet1.Caption", L"&General", kCaption},
      {kSettingsSection, "TabSheet2.Caption", L"Addi&tional", kCaption},
      {kSettingsSection, "TabSheet4.Caption", L"Locali&zation", kCaption},
      {kSettingsSection, "TabSheet3.Caption", L"&Information", kCaption},
      {kSettingsSection, "Label1.Caption", L"Menu Items:", kCaption},
      {kSettingsSection, "Label2.Caption", L"Application:", kCaption},
      {kSettingsSection, "AddMenuItemButton.Caption", L"&Add...", kCaption},
      {kSettingsSection, "EditMenuItemButton.Caption", L"&Edit...", kCaption},
      {kSettingsSection, "DeleteMenuItemButton.Caption", L"&Delete", kCaption},
      {kSettingsSection, "Label4.Caption", L"Hot Keys:", kCaption},
      {kSettingsSection, "ClearCellButton.Caption", L"&Clear cell", kCaption},
      {kSettingsSection, "ClearAllCellsButton.Caption", L"C&lear all cells", kCaption},
      {kSettingsSection, "DefaultButton.Caption", L"De&fault", kCaption},
      {kSettingsSection, "SaveButton.Caption", L"&Save", kCaption},
      // The hot-key grid shows each button's second list: a long press's keys.
      {kSettingsSection, "HeldKeysCheckBox.Caption", L"held", kCaption},
      {kSettingsSection, "GroupBox3.Caption", L"Color scheme:", kGroup},
      {kSettingsSection, "Label6.Caption", L"Background:", kCaption},
      {kSettingsSection, "Label8.Caption", L"Active menu item:", kCaption},
      {kSettingsSection, "Label9.Caption", L"Passive menu item:", kCaption},
      {kSettingsSection, "Label10.Caption", L"Sample:", kCaption},
      {kSettingsSection, "Panel2.Caption", L"Active", kGroup},
      {kSettingsSection, "ActiveItemModelLabel.Caption", L"No Active", kCaption},
      {kSettingsSection, "Label12.Caption", L"Visible menu item count:", kCaption},
      {kSettingsSection, "Label17.Caption", L"RCSpeed:", kCaption},
      {kSettingsSection, "MenuDisplayLabel.Caption", L"Show the menu on:", kCaption},
      {kSettingsSection, "MenuSizeLabel.Caption", L"Menu size:", kCaption},
      {kSettingsSection, "LongPressLabel.Caption", L"Long press (ms):", kCaption},
      {kSettingsSection, "GroupBox4.Caption", L"Menu controls:", kGroup},
      {kSettingsSection, "Label13.Caption", L"Cursor up:", kCaption},
      {kSettingsSection, "Label14.Caption", L"Cursor down:", kCaption},
      {kSettingsSection, "Label15.Caption", L"Select:", kCaption},
      {kSettingsSection, "Label16.Caption", L"Hide\\Show menu:", kCaption},
      // The fifth menu control: the list of a started program's keys.
      {kSettingsSection, "Label24.Caption", L"Show keys:", kCaption},
      // The sixth: the menu over a running program.
      {kSettingsSection, "Label25.Caption", L"Back to the menu:", kCaption},
      {kSettingsSection, "Label18.Caption", L"Select language:", kCaption},
      {kSettingsSection, "Label19.Caption", L"Select type of device:", kCaption},
      // The WinLIRC receiver's remote description, chosen per user.
      {kSettingsSection, "DescriptionFileLabel.Caption", L"Remote description file:", kCaption},
      {kSettingsSection, "DescriptionFileBrowseButton.Caption", L"&Browse...", kCaption},
      {kSettingsSection, "CloseButton.Caption", L"Cl&ose", kCaption},
      {kSettingsSection, "HelpButton.Caption", L"&Help", kCaption},
      // Opens the first-start guide again.
      {kSettingsSection, "SetUpRemoteButton.Caption", L"Set up a &remote...", kCaption},
      // The "General" page's way to take programs from the Start menu.
      {kSettingsSection, "AddFromStartMenuButton.Caption", L"Add from Start menu...", kCaption},
      // Reordering the menu entries.
      {kSettingsSection, "MoveUpButton.Caption", L"Move &up", kCaption},
      {kSettingsSection, "MoveDownButton.Caption", L"Move do&wn", kCaption},
      // The receiver page's button for a receiver that pairs phones.
      {kSettingsSection, "PairPhoneButton.Caption", L"Pair a phone...", kCaption},

      {kEntryDialogSection, "Label1.Caption", L"Menu item:", kCaption},
      {kEntryDialogSection, "Label2.Caption", L"Application:", kCaption},
      {kEntryDialogSection, "Button3.Caption", L"&Browse...", kCaption},
      // The names of the two choices of the file dialog behind "&Browse...".
      {kEntryDialogSection, "ExeFilesFilter", L"Programs (*.exe)", kKeep},
      {kEntryDialogSection, "AllFilesFilter", L"All files (*.*)", kKeep},
      // The two choices of "&Browse...", and the list of Store apps.
      {kEntryDialogSection, "BrowseProgramFile", L"&Program file...", kKeep},
      {kEntryDialogSection, "BrowseStoreApp", L"&Store app...", kKeep},
      {kEntryDialogSection, "StoreAppsCaption", L"Store apps", kKeep},
      {kEntryDialogSection, "NoStoreApps", L"No Store apps are installed for this user.", kKeep},

      {kDialogsSection, "strDeleteQuery", L"Are you shure, that you want to delete ' %s ' from menu?", kKeep},
      {kDialogsSection, "mesAlreadyExist", L"Item ' %s ' already exists in menu", kKeep},
      {kDialogsSection, "strError", L"Error", kKeep},
      {kDialogsSection, "mesNullString", L"The form mustn`t has null strings", kKeep},
      {kDialogsSection, "mesImpossibleExecute", L"It`s imposible to run ' %s '", kKeep},
      {kDialogsSection, "strAttention", L"Attention!", kKeep},
      {kDialogsSection, "FormnAddingCaption", L"Add menu item", kKeep},
      {kDialogsSection, "FormnEditCaption", L"Edit menu item", kKeep},
      {kDialogsSection, "DuButtons", L"  RC buttons:", kGroup},
      {kDialogsSection, "Keyboard", L"  Keyboard:", kGroup},
      {kDialogsSection, "TrayHint", L"Remote console", kKeep},
      // The receiver's state, in the tray tip and on the Localization page.
      {kDialogsSection, "ReceiverReady", L"ready", kKeep},
      {kDialogsSection, "ReceiverWaiting", L"waiting", kKeep},
      {kDialogsSection, "ReceiverNotFound", L"no receiver found", kKeep},
      {kDialogsSection, "ReceiverFailed", L"failed", kKeep},
      // The one notification when a receiver that worked stays lost; %s is
      // the status line.
      {kDialogsSection, "ReceiverLost", L"The remote does not work: %s", kKeep},
      // Shown on screen when a started program runs above Kestrum and no key
      // sent to it would arrive.
      {kDialogsSection, "mesRunsAsAdministrator",
       L"%s runs as administrator: start Kestrum as administrator to send it keys", kKeep},
      // Told once at start when the roaming application data folder cannot be
      // used; %s is the local folder the settings went to instead.
      {kDialogsSection, "mesSettingsInLocalFolder",
       L"Kestrum cannot write to your application data folder and keeps your settings in %s instead, "
       L"on this PC only",
       kKeep},
      // Told at start when no folder of the user's has a name the ANSI code
      // page can spell; %s is the folder.
      {kDialogsSection, "mesSettingsFolderUnspellable",
       L"Kestrum cannot keep your settings in %s: the language for non-Unicode programs cannot spell that "
       L"name, and it has no short name. Choose your language for non-Unicode programs in the region "
       L"settings of Windows, or ask your administrator to turn short names on",
       kKeep},
      // The choices of "Show the menu on:"; %s is the number of a display
      // that is stored but not connected now.
      {kDialogsSection, "MenuOnMainDisplay", L"Main display", kKeep},
      {kDialogsSection, "MenuOnFrontDisplay", L"The display of the program in front", kKeep},
      {kDialogsSection, "MenuOnGoneDisplay", L"Display %s (not connected)", kKeep},
      // The menu's first row when the program in front has stopped
      // answering, the question before it is ended, and the answer when it
      // could not be; %s is the program's name.
      {kDialogsSection, "CloseProgram", L"Close %s", kKeep},
      {kDialogsSection, "mesEndProgram", L"' %s ' does not answer. End it? What it has not saved is lost.", kKeep},
      {kDialogsSection, "mesCannotEndProgram", L"Kestrum could not end ' %s '", kKeep},
      // The list of keys that "Show keys" brings up, for a program without any.
      {kDialogsSection, "mesNoKeysToShow", L"No remote button has keys for this program", kKeep},
      // The first line of the menu entries: the keys for all programs, and
      // the entry dialog's answer to a name that is kept for them.
      {kDialogsSection, "AllPrograms", L"All programs", kKeep},
      {kDialogsSection, "mesReservedName", L"' %s ' is kept for the keys for all programs", kKeep},
      // The list of the Start menu's programs: its title, its two columns
      // and its buttons.
      {kDialogsSection, "StartMenuCaption", L"Add from Start menu", kKeep},
      {kDialogsSection, "StartMenuProgram", L"Program", kKeep},
      {kDialogsSection, "StartMenuPath", L"Application", kKeep},
      {kDialogsSection, "StartMenuOk", L"OK", kKeep},
      {kDialogsSection, "StartMenuCancel", L"Cancel", kKeep},
      // The choices of "Menu size:".
      // The language's name in itself, as the language box lists it.
      {kDialogsSection, "LanguageName", L"English", kKeep},
      {kDialogsSection, "MenuSizeClassic", L"Classic", kKeep},
      {kDialogsSection, "MenuSizeLarge", L"Large", kKeep},
      {kDialogsSection, "MenuSizeFullScreen", L"Full screen", kKeep},
      // Offered when another receiver is chosen and it has no menu; %s is the receiver left.
      {kDialogsSection, "mesCopyMenu",
       L"This receiver has no menu yet. Copy the menu of ' %s ' to it? Keys go along to the buttons of the same names.",
       kKeep},
      // The first-start guide: its title, its steps and its buttons.
      {kDialogsSection, "GuideCaption", L"Set up your remote", kKeep},
      {kDialogsSection, "GuideStep1", L"Step 1 of 4: choose your remote", kKeep},
      {kDialogsSection, "GuideStep1Text",
       L"Pick the receiver of your remote. Kestrum uses it at once, and the line below says whether it works. "
       L"Receivers that need nothing else come first.",
       kKeep},
      {kDialogsSection, "GuideStep2", L"Step 2 of 4: the buttons that steer the menu", kKeep},
      {kDialogsSection, "GuideStep2Known",
       L"Kestrum knows these buttons of your remote by their names. Next keeps them; they can be changed on the "
       L"Additional page later.",
       kKeep},
      // %s is one of the four menu buttons below.
      {kDialogsSection, "GuidePress", L"Press %s on your remote, or Skip.", kKeep},
      {kDialogsSection, "GuideLearned", L"Every menu button is set. Next keeps them.", kKeep},
      {kDialogsSection, "GuideRoleUp", L"Up", kKeep},
      {kDialogsSection, "GuideRoleDown", L"Down", kKeep},
      {kDialogsSection, "GuideRoleSelect", L"OK (starts the program)", kKeep},
      {kDialogsSection, "GuideRoleHideShow", L"Show and hide the menu", kKeep},
      {kDialogsSection, "GuideRoleKeyHelp", L"Show keys", kKeep},
      {kDialogsSection, "GuideNoButton", L"(none)", kKeep},
      {kDialogsSection, "GuideStep3", L"Step 3 of 4: programs", kKeep},
      {kDialogsSection, "GuideStep3Text",
       L"Tick the programs the menu should offer. Each gets keys for the buttons whose names say what they do: the "
       L"arrows, OK, Back, the media buttons and the digits.",
       kKeep},
      {kDialogsSection, "GuideStep4", L"Step 4 of 4: try it", kKeep},
      {kDialogsSection, "GuideStep4Text", L"The menu is on the screen. Try it with your remote:", kKeep},
      {kDialogsSection, "GuideBack", L"< &Back", kKeep},
      {kDialogsSection, "GuideNext", L"&Next >", kKeep},
      {kDialogsSection, "GuideFinish", L"&Finish", kKeep},
      {kDialogsSection, "GuideSkip", L"S&kip", kKeep},
  };
  return keys;
}

const LanguageKey* FindLanguageKey(std::string_view section, std::string_view key) {
  for (const LanguageKey& entry : LanguageKeys()) {
    if (EqualsIgnoreCase(entry.Section, section) && EqualsIgnoreCase(entry.Key, key)) return &entry;
  }
  return nullptr;
}

std::wstring BuiltInText(std::string_view section, std::string_view key) {
  const LanguageKey* found = FindLanguageKey(section, key);
  return found ? found->BuiltIn : L"";
}

std::wstring MissingText(const LanguageKey& key) {
  switch (key.Missing) {
    case WhenMissing::kNoTranslation:
      return kNoTranslation;
    case WhenMissing::kEmpty:
      return {};
    case WhenMissing::kBuiltIn:
      return key.BuiltIn;
  }
  return {};
}
