/*
 * Implements the shared text helpers with hand-written scans and no locale. Trimming returns
 * subviews of its input, so a result lives only as long as the text it came from. Case folding
 * changes only A to Z. The formatters walk the format once and never hand it to printf:
 * FormatOneArg copies any unknown directive, while FormatMessageText refuses everything except one
 * %s or %S and %%.
 */
#include "common/text.h"

#include <limits>

namespace {
bool IsControlOrSpace(char c) {
  const auto code = static_cast<unsigned char>(c);
  // Space is 32, so blanks and every control code except NUL are trimmed.
  return code >= 1 && code <= 32;
}
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string_view TrimLeftControls(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsControlOrSpace(text[begin])) ++begin;
  return text.substr(begin);
}

std::string_view TrimControls(std::string_view text) {
  text = TrimLeftControls(text);
  size_t end = text.size();
  while (end > 0 && IsControlOrSpace(text[end - 1])) --end;
  return text.substr(0, end);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

std::string ToLowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = LowerAscii(c);
  return out;
}

std::optional<int32_t> ParseStrictInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Catches empty text, text of only blanks, and a lone sign.
  if (i == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // The bound is INT32_MAX + 1 so that -2147483648 can pass. It also keeps the 64-bit value from
    // overflowing on long digit runs: twenty nines are refused at the tenth digit.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return std::nullopt;
  }
  if (negative) value = -value;
  // A positive 2147483648 reaches here unnegated and is refused; negated, it becomes INT32_MIN.
  if (value > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(value);
}

namespace {
template <typename Char>
std::basic_string<Char> FormatOne(std::basic_string_view<Char> format, std::basic_string_view<Char> arg) {
  std::basic_string<Char> out;
  out.reserve(format.size() + arg.size());
  for (size_t i = 0; i < format.size(); ++i) {
    // A % in the last position falls through and is copied literally.
    if (format[i] == Char('%') && i + 1 < format.size()) {
      if (format[i + 1] == Char('s')) {
        out += arg;
        ++i;
        continue;
      }
      if (format[i + 1] == Char('%')) {
        out += Char('%');
        ++i;
        continue;
      }
    }
    out += format[i];
  }
  return out;
}
}  // namespace

std::string FormatOneArg(std::string_view format, std::string_view arg) { return FormatOne(format, arg); }
std::wstring FormatOneArg(std::wstring_view format, std::wstring_view arg) { return FormatOne(format, arg); }

std::optional<std::wstring> FormatMessageText(std::wstring_view format, std::wstring_view arg) {
  std::wstring out;
  out.reserve(format.size() + arg.size());
  bool argumentUsed = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') {
      out += format[i];
      continue;
    }
    if (i + 1 == format.size()) return std::nullopt;  // a directive cut short
    const wchar_t directive = format[++i];
    if (directive == L'%') {
      out += L'%';
    } else if ((directive == L's' || directive == L'S') && !argumentUsed) {
      out += arg;
      argumentUsed = true;
    } else {
      return std::nullopt;  // a second argument, or another type, width or index
    }
  }
  return out;
}

namespace {
template <typename Char>
size_t CountPlaceholders(std::basic_string_view<Char> format) {
  size_t count = 0;
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    if (format[i] != Char('%')) continue;
    if (format[i + 1] == Char('s') || format[i + 1] == Char('S')) ++count;
    // Skipping the second character keeps %%s from counting: the second % is consumed, and s is
    // then an ordinary letter.
    ++i;  // "%%" and every other directive take two characters
  }
  return count;
}
}  // namespace

size_t PlaceholderCount(std::wstring_view format) { return CountPlaceholders(format); }
size_t PlaceholderCount(std::string_view format) { return CountPlaceholders(format); }
