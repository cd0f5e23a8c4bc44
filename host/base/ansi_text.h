#pragma once
// The configuration files hold text in the system's ANSI code page, as the
// Windows profile functions write it; the windows speak UTF-16. Text crosses
// between the two here, and only here.
#include <string>
#include <string_view>

std::wstring Widen(std::string_view ansi);
// Characters the code page lacks become its default character ('?').
std::string Narrow(std::wstring_view wide);
// False when some character has no exact form in the code page: such a text
// would come back from the file as another text.
bool NarrowExactly(std::wstring_view wide, std::string& ansi);
