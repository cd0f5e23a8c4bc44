#pragma once
// A function that a module exports, looked up by name as a function of its
// own type: the system's functions of a later Windows, a plug-in's exports
// and a vendor library's entry points.
#include <windows.h>

// Null when module is null or does not export name. A null module is
// answered here, not handed on: GetProcAddress would search the program's
// own file instead.
template <class Fn>
Fn ResolveExport(HMODULE module, const char* name) {
  if (module == nullptr) return nullptr;
  // Through void*: FARPROC has no arguments, and a direct cast between
  // function types draws a warning for every export.
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// One export to look up: the name it is exported under and where its
// address goes.
template <class Fn>
struct ExportSlot {
  Fn& Entry;
  const char* Name;
};
template <class Fn>
ExportSlot(Fn&, const char*) -> ExportSlot<Fn>;

// Looks up every slot in module, all or none: when one is missing, every
// slot is left null and the answer is false, so nothing can call a half of
// a library.
template <class... Fn>
bool ResolveExports(HMODULE module, ExportSlot<Fn>... slots) {
  const bool all = ((slots.Entry = ResolveExport<Fn>(module, slots.Name)) && ...);
  if (!all) ((slots.Entry = nullptr), ...);
  return all;
}
