#pragma once
// Message and caption texts shown after start-up. They start as the built-in
// English texts and are replaced when a language file is applied; the
// language-file key of each (section "Dialogs") is its member name.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "config/language_keys.h"

struct MessageTexts {
  std::wstring strDeleteQuery = BuiltIn("strDeleteQuery");
  std::wstring mesAlreadyExist = BuiltIn("mesAlreadyExist");
  std::wstring strError = BuiltIn("strError");
  std::wstring mesNullString = BuiltIn("mesNullString");
  std::wstring mesImpossibleExecute = BuiltIn("mesImpossibleExecute");
  std::wstring strAttention = BuiltIn("strAttention");
  std::wstring FormnAddingCaption = BuiltIn("FormnAddingCaption");
  std::wstring FormnEditCaption = BuiltIn("FormnEditCaption");
  std::wstring DuButtons = BuiltIn("DuButtons");
  std::wstring Keyboard = BuiltIn("Keyboard");
  std::wstring TrayHint = BuiltIn("TrayHint");

  // Each text with its key, for loading them from a language file.
  static const std::vector<std::pair<const char*, std::wstring MessageTexts::*>>& Keys();

 private:
  static std::wstring BuiltIn(const char* key) { return BuiltInText(kDialogsSection, key); }
};

// The texts in force.
MessageTexts& CurrentTexts();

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
