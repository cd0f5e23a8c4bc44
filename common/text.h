#pragma once
// Small text helpers shared by the host and the plug-ins. ASCII-only case
// folding: names in this program's files are compared the way the Windows
// profile functions compare them for the characters that matter here.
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
