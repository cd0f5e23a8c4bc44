#pragma once
// Every key of a complete language file, with the built-in English text that
// stands when no language is applied, and what a file that lacks the key
// gives instead.
#include <string>
#include <string_view>
#include <vector>

enum class WhenMissing {
  kNoTranslation,  // labels, tab pages and buttons read "no translation": the translator's marker
  kEmpty,          // group boxes, panels and the grid headings stay empty
  kBuiltIn,        // message texts, tray items and window titles keep the English text:
                   // an empty error box or an "Exit" item without text leaves the user stuck
};

struct LanguageKey {
  const char* Section;
  const char* Key;
  const wchar_t* BuiltIn;
  WhenMissing Missing;
};

inline constexpr wchar_t kNoTranslation[] = L"no translation";

// The sections: the menu window's tray menu, the settings window, the entry
// dialog, and the program-wide message texts.
inline constexpr char kMenuSection[] = "Form1";
inline constexpr char kSettingsSection[] = "Formx";
inline constexpr char kEntryDialogSection[] = "Formn";
inline constexpr char kDialogsSection[] = "Dialogs";

const std::vector<LanguageKey>& LanguageKeys();
// The key of that section and name, or null.
const LanguageKey* FindLanguageKey(std::string_view section, std::string_view key);

// The built-in text of a key of the table.
std::wstring BuiltInText(std::string_view section, std::string_view key);
// What a file without the key gives for a caption of this key.
std::wstring MissingText(const LanguageKey& key);
