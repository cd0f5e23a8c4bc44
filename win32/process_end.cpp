/*
 * Keeps the ending state in one file-local flag that only ever turns true.
 */
#include "win32/process_end.h"

namespace {
bool Ending = false;
}  // namespace

bool ProcessIsEnding() { return Ending; }
void MarkProcessEnding() { Ending = true; }
