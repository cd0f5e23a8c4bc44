/*
 * Parses the configuration encodings: Booleans as decimal or "0x" hexadecimal integers,
 * comma-joined key-code lists, and system colour indices packed into negative colour values.
 * Hexadecimal text goes through a local parser bounded to 32 bits, and decimal text goes through
 * ParseStrictInt.
 */
#include "config/value_encodings.h"

#include "common/text.h"
#include "common/user_error.h"

namespace {
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Rejects empty digits, any non-hex character, or a value above 0xFFFFFFFF; the check runs after
// each digit in 64 bits, so "100000000" fails at its ninth digit.
std::optional<uint32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  uint64_t value = 0;
  for (char c : digits) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<uint64_t>(digit);
    if (value > 0xFFFFFFFFu) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}
}  // namespace

std::optional<bool> ParseIniBool(const std::string& text) {
  std::string_view rest = TrimLeftControls(text);
  std::string_view digits = rest;
  // The sign cannot turn a zero into non-zero or back, so the hex branch simply drops it.
  if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
  // Plain "0x" has size 2 and goes to ParseStrictInt instead.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    const auto value = ParseHex(digits.substr(2));
    if (!value) return std::nullopt;
    return *value != 0;
  }
  const auto value = ParseStrictInt(rest);
  if (!value) return std::nullopt;
  return *value != 0;
}

std::vector<int32_t> ParseKeyList(const std::string& keyList) {
  std::vector<int32_t> codes;
  size_t begin = 0;
  for (;;) {
    const size_t comma = keyList.find(',', begin);
    const std::string element = keyList.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
    const bool last = comma == std::string::npos;
    // A list captured for a modifier key alone ends with a comma.
    if (last && element.empty()) break;
    const auto code = ParseStrictInt(element);
    if (!code) throw UserError(FormatOneArg("'%s' is not a valid integer value", element));
    codes.push_back(*code);
    // "17,67" yields 17, then 67 here.
    if (last) break;
    begin = comma + 1;
  }
  return codes;
}

bool IsSystemColour(int32_t colour) { return colour < 0; }

int32_t SystemColourIndex(int32_t colour) { return colour & 0xFF; }

// Keeps the low byte and sets the top bit: index 15 gives 0x8000000F, read as -2147483633, and
// SystemColourIndex masks 15 back out.
int32_t SystemColour(int32_t index) { return static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(index & 0xFF)); }
