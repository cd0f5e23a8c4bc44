#pragma once
// One line for a developer, where nobody else looks: the debugger's output
// on Windows (OutputDebugString), the standard error natively. For what a
// module notices but cannot report to its caller. Never throws.
void WriteDebugOutput(const char* line) noexcept;
