/*
 * Writes the line, then a newline, to the standard error stream.
 */
#include "common/debug_output.h"

#include <cstdio>

void WriteDebugOutput(const char* line) noexcept {
  std::fputs(line, stderr);
  std::fputc('\n', stderr);
}
