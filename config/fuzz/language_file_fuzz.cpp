// Any bytes as a language file: every key reads without harm, and every
// value as a message text either formats with its one argument in place of
// its "%s" (if any) or is refused for a reason the text shows.
#include <algorithm>
#include <cstdlib>
#include <string>

#include "common/text.h"
#include "config/language_file.h"
#include "config/language_keys.h"

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}
// An argument no byte of the file can be.
constexpr wchar_t kArgument = 0x4E00;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const LanguageFile file = LanguageFile::Parse(std::string(reinterpret_cast<const char*>(data), size));
  for (const LanguageKey& key : LanguageKeys()) {
    const auto value = file.Value(key.Section, key.Key);
    if (!value) continue;
    const std::wstring text(value->begin(), value->end());
    const auto formatted = FormatMessageText(text, std::wstring(1, kArgument));
    if (!formatted) {
      Check(text.find(L'%') != std::wstring::npos);
      continue;
    }
    const auto arguments = static_cast<size_t>(std::count(formatted->begin(), formatted->end(), kArgument));
    Check(arguments == PlaceholderCount(text) && arguments <= 1);
    Check(formatted->size() <= text.size());
  }
  return 0;
}
