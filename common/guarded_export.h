#pragma once
// Keeps exceptions inside a DLL export: its caller (the host, or whoever
// loads the card library) is not ours to unwind, and a C++ exception through
// a __stdcall boundary ends the process at best. Each export runs its body
// through GuardedExport; an exception ends the call with the fallback
// result instead, and its what() goes to the debug output, so that a failed
// KESTRUM_CHECK still names its file and line.
//
//   KESTRUM_EXPORT int32_t KESTRUM_CALL GetButtonOrders(int32_t index) {
//     return GuardedExport(-1, [&] { return CodeOf(index); });
//   }
#include <exception>
#include <string>
#include <type_traits>

#include "common/debug_output.h"

namespace guarded_export_detail {
inline void ReportEscaped(const char* what) noexcept {
  try {
    WriteDebugOutput((std::string("exception kept inside an export: ") + what).c_str());
  } catch (...) {
    WriteDebugOutput("exception kept inside an export");
  }
}

template <typename Body>
bool RunGuarded(Body& body) noexcept {
  try {
    body();
    return true;
  } catch (const std::exception& error) {
    ReportEscaped(error.what());
  } catch (...) {
    ReportEscaped("not a std::exception");
  }
  return false;
}
}  // namespace guarded_export_detail

// For an export that returns nothing.
template <typename Body>
void GuardedExport(Body&& body) noexcept {
  guarded_export_detail::RunGuarded(body);
}

// For an export with a result: body's, or fallback when body threw. The
// fallback takes body's result type, so GuardedExport(0, ...) fits a body
// that returns uint8_t.
template <typename Body>
std::invoke_result_t<Body&> GuardedExport(std::invoke_result_t<Body&> fallback, Body&& body) noexcept {
  std::invoke_result_t<Body&> result = std::move(fallback);
  auto assign = [&] { result = body(); };
  guarded_export_detail::RunGuarded(assign);
  return result;
}
