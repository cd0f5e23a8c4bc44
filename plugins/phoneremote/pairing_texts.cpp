/*
 * Builds the pairing window's texts from the language named in Preferences.ini. The name is
 * checked so that it can only name a file in the localization folder. That file is read up to a
 * size cap and parsed, and each non-empty key in the PhoneRemote section replaces its English
 * default. Any failure along the way leaves the defaults.
 */
#include "plugins/phoneremote/pairing_texts.h"

#include <windows.h>

#include <optional>
#include <utility>

#include "config/language_file.h"
#include "win32/code_page.h"
#include "win32/handles.h"

namespace {
// A language file is a few kilobytes; nothing past this is read.
constexpr DWORD kMaxLanguageFile = 256 * 1024;

std::string ReadSmallFile(const std::wstring& path) {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return {};
  // A single ReadFile of at most kMaxLanguageFile bytes: a longer file is cut off, and a failed
  // read gives an empty string.
  std::string bytes(kMaxLanguageFile, '\0');
  DWORD read = 0;
  if (!ReadFile(file.get(), bytes.data(), kMaxLanguageFile, &read, nullptr)) return {};
  bytes.resize(read);
  return bytes;
}

// The language's name: letters, digits, spaces and the like only, so that
// it names a file in the localization folder and nothing else.
bool IsPlainName(const std::wstring& name) {
  if (name.empty()) return false;
  for (const wchar_t c : name) {
    // Rejecting separators, colons and dots keeps a name such as "..\x" or "C:x" from reaching
    // outside the localization folder; a name with an extension is refused as well.
    if (c == L'\\' || c == L'/' || c == L':' || c == L'.' || c < 0x20) return false;
  }
  return true;
}
}  // namespace

PairingTexts ReadPairingTexts(const std::wstring& settingsRoot, const std::wstring& programFolder) {
  PairingTexts texts;
  // GetPrivateProfileStringW truncates a longer value to fit these 128 characters.
  wchar_t language[128] = {};
  GetPrivateProfileStringW(L"Localization", L"Language", L"", language, static_cast<DWORD>(std::size(language)),
                           (settingsRoot + L"Preferences.ini").c_str());
  if (!IsPlainName(language)) return texts;
  const LanguageFile file = LanguageFile::Parse(ReadSmallFile(programFolder + L"localization\\" + language + L".ini"));
  // clang-format off
  const std::pair<const char*, std::wstring*> keys[] = {
      {"Caption", &texts.Caption},       {"OpenAddress", &texts.OpenAddress},   {"TypeCode", &texts.TypeCode},
      {"TimeLeft", &texts.TimeLeft},     {"Expired", &texts.Expired},           {"NewCode", &texts.NewCode},
      {"PairedPhones", &texts.PairedPhones}, {"NeverUsed", &texts.NeverUsed}, {"LastUsed", &texts.LastUsed},
      {"Remove", &texts.Remove},         {"Close", &texts.Close}};
  // clang-format on
  for (const auto& [key, text] : keys) {
    const std::optional<std::string> value = file.Value("PhoneRemote", key);
    // The file itself says whether it is in the ANSI code page or UTF-8, and that picks the
    // conversion; empty values keep the default.
    if (value && !value->empty()) *text = Widen(*value, file.InAnsiCodePage() ? CP_ACP : CP_UTF8);
  }
  return texts;
}
