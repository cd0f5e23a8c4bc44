#pragma once
// Text between a code page and UTF-16, and nowhere else: the configuration
// files and the plug-in contract hold text in the system's ANSI code page,
// as the Windows profile functions write it (or in UTF-8); the windows speak
// UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

// Bytes in codePage as UTF-16; bytes that are no character of the code page
// become U+FFFD (UTF-8) or the code page's own substitute.
std::wstring Widen(std::string_view text, UINT codePage = CP_ACP);
// UTF-16 in codePage. Characters the code page lacks become its default
// character ('?'): no best-fit mapping, so an "ä" never quietly becomes an
// "a" (UTF-8 lacks none).
std::string Narrow(std::wstring_view wide, UINT codePage = CP_ACP);
// False when some character has no exact form in the ANSI code page: such a
// text would come back from the file as another text.
bool NarrowExactly(std::wstring_view wide, std::string& ansi);
