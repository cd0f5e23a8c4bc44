#pragma once
// Small text helpers shared by the host and the plug-ins. ASCII-only case
// folding: names in this program's files are compared the way the Windows
// profile functions compare them for the characters that matter here.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Drops characters with codes 1 to 32 from both ends (not NUL).
std::string_view TrimControls(std::string_view text);
std::string_view TrimLeftControls(std::string_view text);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);

// A decimal 32-bit integer with optional leading blanks and sign and nothing
// after it; empty, out of range or anything else gives nothing.
std::optional<int32_t> ParseStrictInt(std::string_view text);

// Replaces the one "%s" of a format text with arg; "%%" stands for "%".
// Never hands the format to printf, so a translated text cannot crash us.
std::string FormatOneArg(std::string_view format, std::string_view arg);
std::wstring FormatOneArg(std::wstring_view format, std::wstring_view arg);

// A message text that may come from a translator. It may hold "%s" (or
// "%S") at most once and no other directive; "%%" is a literal percent
// sign. Nothing when the text breaks that rule: the caller reports the
// broken text instead of showing a message that lies about its argument.
std::optional<std::wstring> FormatMessageText(std::wstring_view format, std::wstring_view arg);
// How many "%s" placeholders a message text holds ("%%" excluded).
size_t PlaceholderCount(std::wstring_view format);
size_t PlaceholderCount(std::string_view format);
