/*
 * Function-local statics hold the texts in force. Each is built on first use from the built-in
 * English texts and returned by mutable reference, so applying a language file overwrites the same
 * objects that every window reads. Keys() maps language-file keys to MessageTexts members so that
 * a loader can assign each text by name. FormatTranslated fills the single %s through
 * FormatMessageText and turns a rejected format into BrokenMessageText.
 */
#include "host/base/builtin_texts.h"

#include "common/text.h"

MessageTexts& CurrentTexts() {
  static MessageTexts texts;
  return texts;
}

std::wstring& MenuPositionText() {
  // This text is taken from kMenuSection, not from the Dialogs section that MessageTexts uses.
  static std::wstring text = BuiltInText(kMenuSection, "MenuPosition");
  return text;
}

const std::vector<std::pair<const char*, std::wstring MessageTexts::*>>& MessageTexts::Keys() {
  // Each key must be the one its member's initializer passes to BuiltIn, or a language file would
  // replace a different text than the default came from. A member left out of this table keeps its
  // built-in text after a language is applied.
  static const std::vector<std::pair<const char*, std::wstring MessageTexts::*>> keys = {
      {"strDeleteQuery", &MessageTexts::deleteQuestion},
      {"mesAlreadyExist", &MessageTexts::duplicateEntry},
      {"strError", &MessageTexts::errorCaption},
      {"mesNullString", &MessageTexts::emptyField},
      {"mesImpossibleExecute", &MessageTexts::cannotStart},
      {"strAttention", &MessageTexts::attentionCaption},
      {"FormnAddingCaption", &MessageTexts::addEntryTitle},
      {"FormnEditCaption", &MessageTexts::editEntryTitle},
      {"DuButtons", &MessageTexts::buttonsHeading},
      {"Keyboard", &MessageTexts::keysHeading},
      {"TrayHint", &MessageTexts::trayTip},
      {"ReceiverReady", &MessageTexts::receiverReady},
      {"ReceiverWaiting", &MessageTexts::receiverWaiting},
      {"ReceiverNotFound", &MessageTexts::receiverNotFound},
      {"ReceiverFailed", &MessageTexts::receiverFailed},
      {"ReceiverLost", &MessageTexts::receiverLost},
      {"mesRunsAsAdministrator", &MessageTexts::runsAsAdministrator},
      {"mesSettingsInLocalFolder", &MessageTexts::settingsInLocalFolder},
      {"mesSettingsFolderUnspellable", &MessageTexts::settingsFolderUnspellable},
      {"MenuOnMainDisplay", &MessageTexts::menuOnMainDisplay},
      {"MenuOnFrontDisplay", &MessageTexts::menuOnFrontDisplay},
      {"MenuOnGoneDisplay", &MessageTexts::menuOnGoneDisplay},
      {"mesNoKeysToShow", &MessageTexts::noKeysToShow},
      {"CloseProgram", &MessageTexts::closeProgram},
      {"mesEndProgram", &MessageTexts::endProgramQuestion},
      {"mesCannotEndProgram", &MessageTexts::cannotEndProgram},
      {"AllPrograms", &MessageTexts::allPrograms},
      {"mesReservedName", &MessageTexts::reservedName},
      {"StartMenuCaption", &MessageTexts::startMenuTitle},
      {"StartMenuProgram", &MessageTexts::startMenuProgram},
      {"StartMenuPath", &MessageTexts::startMenuPath},
      {"StartMenuOk", &MessageTexts::startMenuOk},
      {"StartMenuCancel", &MessageTexts::startMenuCancel},
      {"MenuSizeClassic", &MessageTexts::menuSizeClassic},
      {"MenuSizeLarge", &MessageTexts::menuSizeLarge},
      {"MenuSizeFullScreen", &MessageTexts::menuSizeFullScreen},
      {"mesCopyMenu", &MessageTexts::copyMenuQuestion},
      {"GuideCaption", &MessageTexts::guideCaption},
      {"GuideStep1", &MessageTexts::guideStep1},
      {"GuideStep1Text", &MessageTexts::guideStep1Text},
      {"GuideStep2", &MessageTexts::guideStep2},
      {"GuideStep2Known", &MessageTexts::guideStep2Known},
      {"GuidePress", &MessageTexts::guidePress},
      {"GuideLearned", &MessageTexts::guideLearned},
      {"GuideRoleUp", &MessageTexts::guideRoleUp},
      {"GuideRoleDown", &MessageTexts::guideRoleDown},
      {"GuideRoleSelect", &MessageTexts::guideRoleSelect},
      {"GuideRoleHideShow", &MessageTexts::guideRoleHideShow},
      {"GuideRoleKeyHelp", &MessageTexts::guideRoleKeyHelp},
      {"GuideNoButton", &MessageTexts::guideNoButton},
      {"GuideStep3", &MessageTexts::guideStep3},
      {"GuideStep3Text", &MessageTexts::guideStep3Text},
      {"GuideStep4", &MessageTexts::guideStep4},
      {"GuideStep4Text", &MessageTexts::guideStep4Text},
      {"GuideBack", &MessageTexts::guideBack},
      {"GuideNext", &MessageTexts::guideNext},
      {"GuideFinish", &MessageTexts::guideFinish},
      {"GuideSkip", &MessageTexts::guideSkip},
  };
  // The table is built once, on the first call, and shared by reference afterwards.
  return keys;
}

// The message quotes the broken format between spaced quotes so the translator can find it. For
// example, "Delete %s %s?" yields "The language file's message text ' Delete %s %s? ' may hold …".
BrokenMessageText::BrokenMessageText(const std::wstring& text)
    : std::runtime_error("broken message text"),
      message_(L"The language file's message text ' " + text +
               L" ' may hold %s once and no other %-directive (a percent sign is written %%).") {}

// FormatMessageText gives an empty optional for a format that breaks the rule. With the format
// "Delete %s?" and the argument "Notes", the result is "Delete Notes?".
std::wstring FormatTranslated(const std::wstring& format, const std::wstring& arg) {
  std::optional<std::wstring> text = FormatMessageText(format, arg);
  // The throw happens before anything is shown. RunGuarded or a window procedure's catch hands the
  // error to Application::ShowError, which displays Message().
  if (!text) throw BrokenMessageText(format);
  return *text;
}
