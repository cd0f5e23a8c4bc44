/*
 * Text is converted between UTF-16 and the ANSI code page (CP_ACP) in two passes: the first call
 * measures the result and the second fills a buffer of exactly that size. Narrow accepts lossy
 * results, while NarrowExactly reports them.
 */
#include "host/base/ansi_text.h"

#include <windows.h>

std::wstring Widen(std::string_view ansi) {
  if (ansi.empty()) return {};
  // A conversion that fails returns 0, so the result is then empty rather than an error.
  const int length = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(), length);
  return wide;
}

namespace {
std::string ToAnsi(std::wstring_view wide, BOOL* lossy) {
  if (wide.empty()) return {};
  // No best-fit mapping: an "ä" must not quietly become an "a".
  const DWORD flags = WC_NO_BEST_FIT_CHARS;
  const int length =
      WideCharToMultiByte(CP_ACP, flags, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(length), '\0');
  // lossy receives the API's "default character used" flag. With nullptr, as Narrow passes, a
  // character the code page lacks becomes '?' and nothing reports it. With a flag, as
  // NarrowExactly passes, that same text sets it to TRUE.
  WideCharToMultiByte(CP_ACP, flags, wide.data(), static_cast<int>(wide.size()), ansi.data(), length, nullptr,
                      lossy);
  return ansi;
}
}  // namespace

std::string Narrow(std::wstring_view wide) { return ToAnsi(wide, nullptr); }

bool NarrowExactly(std::wstring_view wide, std::string& ansi) {
  BOOL lossy = FALSE;
  ansi = ToAnsi(wide, &lossy);
  return !lossy;
}
