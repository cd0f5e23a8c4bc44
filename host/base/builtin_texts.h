#pragma once
// Message and caption texts shown after start-up. They start as the built-in
// English texts and are replaced when a language file is applied; each
// member is initialised from, and loaded by, its language-file key (section
// "Dialogs"), which Keys() pairs with it.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/language_keys.h"

struct MessageTexts {
  std::wstring deleteQuestion = BuiltIn("strDeleteQuery");
  std::wstring duplicateEntry = BuiltIn("mesAlreadyExist");
  std::wstring errorCaption = BuiltIn("strError");
  std::wstring emptyField = BuiltIn("mesNullString");
  std::wstring cannotStart = BuiltIn("mesImpossibleExecute");
  std::wstring attentionCaption = BuiltIn("strAttention");
  std::wstring addEntryTitle = BuiltIn("FormnAddingCaption");
  std::wstring editEntryTitle = BuiltIn("FormnEditCaption");
  std::wstring buttonsHeading = BuiltIn("DuButtons");
  std::wstring keysHeading = BuiltIn("Keyboard");
  std::wstring trayTip = BuiltIn("TrayHint");
  std::wstring receiverReady = BuiltIn("ReceiverReady");
  std::wstring receiverWaiting = BuiltIn("ReceiverWaiting");
  std::wstring receiverNotFound = BuiltIn("ReceiverNotFound");
  std::wstring receiverFailed = BuiltIn("ReceiverFailed");
  std::wstring receiverLost = BuiltIn("ReceiverLost");
  std::wstring runsAsAdministrator = BuiltIn("mesRunsAsAdministrator");
  std::wstring settingsInLocalFolder = BuiltIn("mesSettingsInLocalFolder");
  std::wstring settingsFolderUnspellable = BuiltIn("mesSettingsFolderUnspellable");
  std::wstring menuOnMainDisplay = BuiltIn("MenuOnMainDisplay");
  std::wstring menuOnFrontDisplay = BuiltIn("MenuOnFrontDisplay");
  std::wstring menuOnGoneDisplay = BuiltIn("MenuOnGoneDisplay");
  std::wstring noKeysToShow = BuiltIn("mesNoKeysToShow");
  std::wstring closeProgram = BuiltIn("CloseProgram");
  std::wstring endProgramQuestion = BuiltIn("mesEndProgram");
  std::wstring cannotEndProgram = BuiltIn("mesCannotEndProgram");
  std::wstring allPrograms = BuiltIn("AllPrograms");
  std::wstring reservedName = BuiltIn("mesReservedName");
  std::wstring startMenuTitle = BuiltIn("StartMenuCaption");
  std::wstring startMenuProgram = BuiltIn("StartMenuProgram");
  std::wstring startMenuPath = BuiltIn("StartMenuPath");
  std::wstring startMenuOk = BuiltIn("StartMenuOk");
  std::wstring startMenuCancel = BuiltIn("StartMenuCancel");
  std::wstring menuSizeClassic = BuiltIn("MenuSizeClassic");
  std::wstring menuSizeLarge = BuiltIn("MenuSizeLarge");
  std::wstring menuSizeFullScreen = BuiltIn("MenuSizeFullScreen");
  std::wstring copyMenuQuestion = BuiltIn("mesCopyMenu");
  std::wstring guideCaption = BuiltIn("GuideCaption");
  std::wstring guideStep1 = BuiltIn("GuideStep1");
  std::wstring guideStep1Text = BuiltIn("GuideStep1Text");
  std::wstring guideStep2 = BuiltIn("GuideStep2");
  std::wstring guideStep2Known = BuiltIn("GuideStep2Known");
  std::wstring guidePress = BuiltIn("GuidePress");
  std::wstring guideLearned = BuiltIn("GuideLearned");
  std::wstring guideRoleUp = BuiltIn("GuideRoleUp");
  std::wstring guideRoleDown = BuiltIn("GuideRoleDown");
  std::wstring guideRoleSelect = BuiltIn("GuideRoleSelect");
  std::wstring guideRoleHideShow = BuiltIn("GuideRoleHideShow");
  std::wstring guideRoleKeyHelp = BuiltIn("GuideRoleKeyHelp");
  std::wstring guideNoButton = BuiltIn("GuideNoButton");
  std::wstring guideStep3 = BuiltIn("GuideStep3");
  std::wstring guideStep3Text = BuiltIn("GuideStep3Text");
  std::wstring guideStep4 = BuiltIn("GuideStep4");
  std::wstring guideStep4Text = BuiltIn("GuideStep4Text");
  std::wstring guideBack = BuiltIn("GuideBack");
  std::wstring guideNext = BuiltIn("GuideNext");
  std::wstring guideFinish = BuiltIn("GuideFinish");
  std::wstring guideSkip = BuiltIn("GuideSkip");

  // Each text with its key, for loading them from a language file.
  static const std::vector<std::pair<const char*, std::wstring MessageTexts::*>>& Keys();

 private:
  static std::wstring BuiltIn(const char* key) { return BuiltInText(kDialogsSection, key); }
};

// The texts in force.
MessageTexts& CurrentTexts();
// The line below the Large menu's rows ("3 of 12"), in force. Its "%1" and
// "%2" are no message directives, so it stands apart from the message texts.
std::wstring& MenuPositionText();

// Shown before any language is applied, so never translated.
inline constexpr wchar_t kNoPluginsFormat[] = L"Necessary files not found in folder ' %s '";
inline constexpr wchar_t kNoPluginsFolder[] = L"Drivers\\";
inline constexpr wchar_t kAttentionCaption[] = L"Attention!";
// Not in the language files: shown when the selected receiver's plug-in can
// no longer be loaded (for instance its file was removed after start).
inline constexpr wchar_t kDriverNotLoadedFormat[] =
    L"The receiver plug-in ' %s ' cannot be loaded; the remote will not work until another receiver is chosen";

// A message text of the language file that holds more than one "%s" or
// another %-directive. Raised in place of the message, the action that
// wanted it is abandoned and the error box shows Message(), which quotes the
// broken text so that the translator can find it.
class BrokenMessageText : public std::runtime_error {
 public:
  explicit BrokenMessageText(const std::wstring& text);
  const std::wstring& Message() const { return message_; }

 private:
  std::wstring message_;
};

// format with its one "%s" replaced by arg, our own code doing the
// replacing; throws BrokenMessageText for a text that breaks the rule.
std::wstring FormatTranslated(const std::wstring& format, const std::wstring& arg);
