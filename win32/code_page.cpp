/*
 * Converts between code pages and UTF-16 with two calls each: the first asks for the length, the
 * second fills a buffer of exactly that size. FromWide serves both narrowing forms and reports
 * lost characters only when asked.
 */
#include "win32/code_page.h"

namespace {
std::string FromWide(std::wstring_view wide, UINT codePage, BOOL* lossy) {
  if (wide.empty()) return {};
  // UTF-8 and UTF-7 refuse both the flag and the question whether a
  // character was lost (they lose none).
  const bool unicode = codePage == CP_UTF8 || codePage == CP_UTF7;
  const DWORD flags = unicode ? 0 : WC_NO_BEST_FIT_CHARS;
  const int length =
      WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  // A zero length is failure or nothing to convert, and either gives empty text.
  if (length <= 0) return {};
  std::string text(static_cast<size_t>(length), '\0');
  // The second pass is the only one given lossy, which it sets when a character fell back to the
  // default.
  WideCharToMultiByte(codePage, flags, wide.data(), static_cast<int>(wide.size()), text.data(), length, nullptr,
                      unicode ? nullptr : lossy);
  return text;
}
}  // namespace

std::wstring Widen(std::string_view text, UINT codePage) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

std::string Narrow(std::wstring_view wide, UINT codePage) { return FromWide(wide, codePage, nullptr); }

bool NarrowExactly(std::wstring_view wide, std::string& ansi) {
  BOOL lossy = FALSE;
  // lossy stays FALSE when FromWide returns early, so empty input counts as exact.
  ansi = FromWide(wide, CP_ACP, &lossy);
  return !lossy;
}
