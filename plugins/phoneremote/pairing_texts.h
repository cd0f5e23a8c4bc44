#pragma once
// The pairing window's texts in the language Kestrum shows: the section
// [PhoneRemote] of localization\<language>.ini in the program folder, the
// language being the one the settings window stored ([Localization]
// Language in the settings root's Preferences.ini). A text the file lacks,
// or every text when there is no such file, is the built-in English one.
// Texts are only ever shown as they are, never used as a format.
#include <string>

struct PairingTexts {
  std::wstring Caption = L"Pair a phone";
  std::wstring OpenAddress = L"On the phone, open this address on the same network:";
  std::wstring TypeCode = L"and type this code:";
  std::wstring TimeLeft = L"Valid for one phone; time left:";
  std::wstring Expired = L"The code has expired: ask for a new code.";
  std::wstring NewCode = L"New code";
  std::wstring PairedPhones = L"Paired phones:";
  std::wstring NeverUsed = L"never used";
  std::wstring LastUsed = L"last used";
  std::wstring Remove = L"Remove";
  std::wstring Close = L"Close";
};

// settingsRoot and programFolder end in a backslash.
PairingTexts ReadPairingTexts(const std::wstring& settingsRoot, const std::wstring& programFolder);
