#pragma once
// Where a module (the program or a DLL) was loaded from: the program finds
// its plug-ins and languages there, a plug-in the libraries beside it.
#include <windows.h>

#include <string>

// The module that holds address (a function or a variable of it), without
// taking a reference; null when no module does.
HMODULE ModuleContaining(const void* address);

// The folder of module (null: the program's own file), ending in a
// backslash; empty when it cannot be told. A path of any length: the
// buffer grows until the whole name fits.
std::wstring ModuleFolder(HMODULE module);
// The same in the system's ANSI code page, for callers that load libraries
// and read files through the ANSI functions.
std::string ModuleFolderAnsi(HMODULE module);
