#include "host/base/builtin_texts.h"

#include "common/text.h"

MessageTexts& CurrentTexts() {
  static MessageTexts texts;
  return texts;
}

const std::vector<std::pair<const char*, std::wstring MessageTexts::*>>& MessageTexts::Keys() {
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
      {"MenuOnMainDisplay", &MessageTexts::menuOnMainDisplay},
      {"MenuOnFrontDisplay", &MessageTexts::menuOnFrontDisplay},
      {"MenuOnGoneDisplay", &MessageTexts::menuOnGoneDisplay},
      {"mesNoKeysToShow", &MessageTexts::noKeysToShow},
      {"AllPrograms", &MessageTexts::allPrograms},
      {"mesReservedName", &MessageTexts::reservedName},
      {"StartMenuCaption", &MessageTexts::startMenuTitle},
      {"StartMenuProgram", &MessageTexts::startMenuProgram},
      {"StartMenuPath", &MessageTexts::startMenuPath},
      {"StartMenuOk", &MessageTexts::startMenuOk},
      {"StartMenuCancel", &MessageTexts::startMenuCancel},
  };
  return keys;
}

BrokenMessageText::BrokenMessageText(const std::wstring& text)
    : std::runtime_error("broken message text"),
      message_(L"The language file's message text ' " + text +
               L" ' may hold %s once and no other %-directive (a percent sign is written %%).") {}

std::wstring FormatTranslated(const std::wstring& format, const std::wstring& arg) {
  std::optional<std::wstring> text = FormatMessageText(format, arg);
  if (!text) throw BrokenMessageText(format);
  return *text;
}
