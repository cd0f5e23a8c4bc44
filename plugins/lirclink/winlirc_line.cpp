/*
 * Splits one WinLIRC server line into its repeat count and button name, and decides which repeats
 * are reported. SplitWinLircLine calls TakeField three times on one shrinking view, so the
 * returned ButtonName points into the caller's line and is valid only while that text lives.
 */
#include "plugins/lirclink/winlirc_line.h"

#include <limits>

namespace {
// Removes the field before the first space, and that space, from rest.
std::string_view TakeField(std::string_view& rest) {
  const size_t space = rest.find(' ');
  // With no space left, rest is left unchanged, so every later call also finds no space and
  // returns empty.
  if (space == std::string_view::npos) return {};
  std::string_view field = rest.substr(0, space);
  rest.remove_prefix(space + 1);
  return field;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

WinLircLineFields SplitWinLircLine(std::string_view line) {
  std::string_view rest = line;
  TakeField(rest);  // the code
  WinLircLineFields parsed;
  parsed.RepeatCount = ParseRepeatCount(TakeField(rest));
  parsed.ButtonName = TakeField(rest);
  return parsed;
}

uint32_t ParseRepeatCount(std::string_view text) {
  constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();
  uint32_t value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) break;
    // Above kMax >> 4 another shift would lose high bits, so the value sticks at kMax; for example
    // "1f" reads as 31.
    value = value > (kMax >> 4) ? kMax : (value << 4) | static_cast<uint32_t>(digit);
  }
  return value;
}

bool RepeatCountPosts(uint32_t repeatCount) { return repeatCount == 0 || repeatCount > 4; }
