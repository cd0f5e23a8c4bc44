/*
 * Each deleter calls the Windows release function for its kind of handle. A unique_ptr over the
 * pointee type then frees the handle on reset or destruction, and it can be moved but not copied.
 * unique_ptr never passes a null handle to its deleter.
 */
#pragma once
// Move-only owners for the Windows handles the host keeps.
#include <windows.h>

#include <memory>
#include <type_traits>

struct ModuleDeleter {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using ModuleHandle = std::unique_ptr<std::remove_pointer_t<HMODULE>, ModuleDeleter>;

// For kernel handles whose "none" is null (processes, threads, mutexes, events).
struct KernelHandleDeleter {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using KernelHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, KernelHandleDeleter>;

struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHandle = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// DeleteObject takes any HGDIOBJ, so fonts and brushes share this one deleter; HFONT and HBRUSH
// convert to HGDIOBJ implicitly.
struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, GdiObjectDeleter>;
using BrushHandle = std::unique_ptr<std::remove_pointer_t<HBRUSH>, GdiObjectDeleter>;

struct MenuDeleter {
  void operator()(HMENU menu) const { DestroyMenu(menu); }
};
using MenuHandle = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDeleter>;
