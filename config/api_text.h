#pragma once
// The configuration API's own text (the ANSI code page on Windows, as the
// profile functions' A forms use it; UTF-8 elsewhere) to and from UTF-8, the
// form in which files with a byte-order mark are held. A character the
// code page lacks becomes the code page's default character.
#include <string>
#include <string_view>

std::string ApiTextToUtf8(std::string_view text);
std::string Utf8ToApiText(std::string_view text);
