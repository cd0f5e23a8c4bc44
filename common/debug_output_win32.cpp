/*
 * Sends the line, then a newline, to the debugger through OutputDebugStringA.
 */
#include "common/debug_output.h"

#include <windows.h>

void WriteDebugOutput(const char* line) noexcept {
  OutputDebugStringA(line);
  OutputDebugStringA("\n");
}
