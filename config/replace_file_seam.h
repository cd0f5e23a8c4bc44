#pragma once
// The step of ReplaceFileAtomically that swaps the temporary file in for an
// existing file: ReplaceFileA. Tests put a stand-in here that fails the ways
// Windows documents (ERROR_UNABLE_TO_MOVE_REPLACEMENT and
// ERROR_UNABLE_TO_MOVE_REPLACEMENT_2), which no file system here can be made
// to do. Windows builds only.
#include <windows.h>

using ReplaceFileFunction = BOOL(WINAPI*)(LPCSTR replaced, LPCSTR replacement, LPCSTR backup, DWORD flags,
                                          LPVOID exclude, LPVOID reserved);

// Returns the step in use before; nullptr puts ReplaceFileA back.
ReplaceFileFunction SetReplaceFileForTests(ReplaceFileFunction function);
