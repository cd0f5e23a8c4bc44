#pragma once
// A folder's name for the ANSI functions: the configuration layer and the
// plug-in host open files and load libraries by ANSI path.
#include <string>

// A folder name the code page cannot spell (a user name in another script)
// is reached through its short name, which is plain ASCII; false when it
// has none (8.3 names can be turned off, and a folder that does not exist
// has none either).
bool AnsiFolder(const std::wstring& folder, std::string& ansi);
// The same, or where there is no such name, the folder in the code page
// with '?' for what it lacks: a path that then opens nothing, rather than
// another folder's.
std::string AnsiFolder(const std::wstring& folder);
