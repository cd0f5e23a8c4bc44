#include "host/base/builtin_texts.h"

#include "common/text.h"

MessageTexts& CurrentTexts() {
  static MessageTexts texts;
  return texts;
}

const std::vector<std::pair<const char*, std::wstring MessageTexts::*>>& MessageTexts::Keys() {
  static const std::vector<std::pair<const char*, std::wstring MessageTexts::*>> keys = {
      {"strDeleteQuery", &MessageTexts::strDeleteQuery},
      {"mesAlreadyExist", &MessageTexts::mesAlreadyExist},
      {"strError", &MessageTexts::strError},
      {"mesNullString", &MessageTexts::mesNullString},
      {"mesImpossibleExecute", &MessageTexts::mesImpossibleExecute},
      {"strAttention", &MessageTexts::strAttention},
      {"FormnAddingCaption", &MessageTexts::FormnAddingCaption},
      {"FormnEditCaption", &MessageTexts::FormnEditCaption},
      {"DuButtons", &MessageTexts::DuButtons},
      {"Keyboard", &MessageTexts::Keyboard},
      {"TrayHint", &MessageTexts::TrayHint},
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
