#include "config/api_text.h"

#include "win32/code_page.h"

// Into the ANSI code page without best fit, as every other conversion: a
// look-alike written back would be another text.
std::string ApiTextToUtf8(std::string_view text) { return Narrow(Widen(text, CP_ACP), CP_UTF8); }
std::string Utf8ToApiText(std::string_view text) { return Narrow(Widen(text, CP_UTF8), CP_ACP); }
