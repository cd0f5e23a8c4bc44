#pragma once
// KESTRUM_CHECK(condition): for what cannot be false unless this program's
// own code is wrong. Unlike assert it stays in every build, NDEBUG or not:
// a false condition throws std::logic_error whose what() names the
// condition, the file and the line. The host's message loop shows that in
// an error box; inside a DLL export, GuardedExport (common/guarded_export.h)
// ends the call and writes it to the debug output.
//
// Not for what can go wrong at run time (a missing file, a bad value read
// from one, a receiver that does not answer): those are return values or a
// UserError.
#include <stdexcept>

[[noreturn]] void FailCheck(const char* condition, const char* file, int line);

#define KESTRUM_CHECK(condition) \
  (static_cast<bool>(condition) ? static_cast<void>(0) : FailCheck(#condition, __FILE__, __LINE__))
