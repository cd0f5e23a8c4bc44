#pragma once
// Move-only owners for every kind of Windows handle that the program, the
// plug-ins and the card library keep (a socket's is in win32/sockets.h,
// which needs Winsock's headers). Each closes its handle exactly once,
// with the function its kind needs; none can be copied (a copy would close
// twice). A kind's "none" is held as empty, whichever form a call answers
// it in: CreateFile and FindFirstFile say INVALID_HANDLE_VALUE, most others
// null, and an owner of either never closes it.
#include <windows.h>

#include <cstddef>
#include <utility>

#include "win32/process_end.h"

// Kind describes one kind of handle:
//   using Handle = ...;                the handle's type
//   static Handle None();              what an empty owner holds
//   static bool IsNone(Handle);        every form of "none" a call answers
//   static void Close(Handle);         called once for every other handle
template <class Kind>
class HandleOwner {
 public:
  using Handle = typename Kind::Handle;

  HandleOwner() noexcept = default;
  explicit HandleOwner(Handle handle) noexcept : handle_(Normalised(handle)) {}
  ~HandleOwner() { reset(); }

  HandleOwner(HandleOwner&& other) noexcept : handle_(other.release()) {}
  HandleOwner& operator=(HandleOwner&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;

  // Every read goes through Normalised: Put lets a call write any form of
  // "none" straight into the owner.
  Handle get() const noexcept { return Normalised(handle_); }
  explicit operator bool() const noexcept { return !Kind::IsNone(handle_); }

  // Gives the handle up without closing it.
  Handle release() noexcept { return Normalised(std::exchange(handle_, Kind::None())); }

  // Closes what is held (if anything), then holds handle.
  void reset(Handle handle = Kind::None()) noexcept {
    const Handle old = std::exchange(handle_, Normalised(handle));
    if (!Kind::IsNone(old)) Kind::Close(old);
  }

  // For the out-parameter of a call that hands over a handle (RegOpenKeyEx):
  // closes what is held first. A "none" the call writes stays empty.
  Handle* Put() noexcept {
    reset();
    return &handle_;
  }

  friend bool operator==(const HandleOwner& owner, std::nullptr_t) noexcept { return !owner; }
  friend bool operator==(std::nullptr_t, const HandleOwner& owner) noexcept { return !owner; }
  friend bool operator!=(const HandleOwner& owner, std::nullptr_t) noexcept { return static_cast<bool>(owner); }
  friend bool operator!=(std::nullptr_t, const HandleOwner& owner) noexcept { return static_cast<bool>(owner); }

 private:
  static Handle Normalised(Handle handle) noexcept { return Kind::IsNone(handle) ? Kind::None() : handle; }

  Handle handle_ = Kind::None();
};

namespace handle_kinds {
// A handle type whose only "none" is null.
template <class H, class Closer>
struct NullIsNone {
  using Handle = H;
  static Handle None() noexcept { return nullptr; }
  static bool IsNone(Handle handle) noexcept { return handle == nullptr; }
  static void Close(Handle handle) noexcept { Closer::Close(handle); }
};

// Kernel objects: files, processes, threads, mutexes, events, pipes,
// snapshots. CreateFile and CreateToolhelp32Snapshot fail with
// INVALID_HANDLE_VALUE, the others with null; the one handle that reads as
// INVALID_HANDLE_VALUE and works (GetCurrentProcess()) is a pseudo-handle
// that is never closed, so both forms are "none" here.
struct KernelObject {
  using Handle = HANDLE;
  static Handle None() noexcept { return nullptr; }
  static bool IsNone(Handle handle) noexcept { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) noexcept { CloseHandle(handle); }
};
// FindFirstFile's searches: closed by FindClose, never by CloseHandle.
struct FileSearch {
  using Handle = HANDLE;
  static Handle None() noexcept { return nullptr; }
  static bool IsNone(Handle handle) noexcept { return handle == nullptr || handle == INVALID_HANDLE_VALUE; }
  static void Close(Handle handle) noexcept { FindClose(handle); }
};

struct FreeModule {
  static void Close(HMODULE module) noexcept { FreeLibrary(module); }
};
// For a module that a DLL keeps in a global: while the process ends, the
// global goes from DllMain under the loader lock, where FreeLibrary may
// deadlock, and the module may be unloaded already; the system unloads it.
struct FreeModuleUnlessProcessEnds {
  static void Close(HMODULE module) noexcept {
    if (!ProcessIsEnding()) FreeLibrary(module);
  }
};
struct CloseRegistryKey {
  static void Close(HKEY key) noexcept { RegCloseKey(key); }
};
struct DeleteGdiObject {
  static void Close(HGDIOBJ object) noexcept { DeleteObject(object); }
};
struct DeleteMemoryDc {
  static void Close(HDC dc) noexcept { DeleteDC(dc); }
};
struct DestroyIconHandle {
  static void Close(HICON icon) noexcept { DestroyIcon(icon); }
};
struct DestroyMenuHandle {
  static void Close(HMENU menu) noexcept { DestroyMenu(menu); }
};
struct DestroyWindowHandle {
  static void Close(HWND window) noexcept { DestroyWindow(window); }
};
struct RemoveHook {
  static void Close(HHOOK hook) noexcept { UnhookWindowsHookEx(hook); }
};
// A raw input collection that this code registered for a window, held as
// MAKELONG(usage, page); 0 (no page, no usage) is none.
struct RawInputCollection {
  using Handle = DWORD;
  static Handle None() noexcept { return 0; }
  static bool IsNone(Handle collection) noexcept { return collection == 0; }
  static void Close(Handle collection) noexcept {
    RAWINPUTDEVICE device = {HIWORD(collection), LOWORD(collection), RIDEV_REMOVE, nullptr};
    RegisterRawInputDevices(&device, 1, sizeof device);
  }
};
}  // namespace handle_kinds

using KernelHandle = HandleOwner<handle_kinds::KernelObject>;
// The same owner, named for what a member holds.
using ThreadHandle = KernelHandle;
using EventHandle = KernelHandle;
using FindHandle = HandleOwner<handle_kinds::FileSearch>;
// A module this code loaded (LoadLibrary): FreeLibrary once.
using ModuleHandle = HandleOwner<handle_kinds::NullIsNone<HMODULE, handle_kinds::FreeModule>>;
// A module held by a DLL's global (see FreeModuleUnlessProcessEnds).
using ModuleHandleLeftAtExit =
    HandleOwner<handle_kinds::NullIsNone<HMODULE, handle_kinds::FreeModuleUnlessProcessEnds>>;
// A key this code opened or created; never one of the predefined roots.
using RegistryKey = HandleOwner<handle_kinds::NullIsNone<HKEY, handle_kinds::CloseRegistryKey>>;
template <class GdiHandle>
using GdiObject = HandleOwner<handle_kinds::NullIsNone<GdiHandle, handle_kinds::DeleteGdiObject>>;
using FontHandle = GdiObject<HFONT>;
using BrushHandle = GdiObject<HBRUSH>;
using BitmapHandle = GdiObject<HBITMAP>;
// A device context from CreateCompatibleDC (a window's or the screen's DC
// goes back through ReleaseDC instead, which needs its window).
using MemoryDcHandle = HandleOwner<handle_kinds::NullIsNone<HDC, handle_kinds::DeleteMemoryDc>>;
using IconHandle = HandleOwner<handle_kinds::NullIsNone<HICON, handle_kinds::DestroyIconHandle>>;
// A menu that no window owns (a window destroys the menu bar it holds).
using MenuHandle = HandleOwner<handle_kinds::NullIsNone<HMENU, handle_kinds::DestroyMenuHandle>>;
// A window this code created, destroyed on this thread (the one that made
// it) unless a parent or the user destroyed it first: only for windows
// without a parent, whose end the owner decides.
using WindowHandle = HandleOwner<handle_kinds::NullIsNone<HWND, handle_kinds::DestroyWindowHandle>>;
// A hook this code set (SetWindowsHookEx).
using HookHandle = HandleOwner<handle_kinds::NullIsNone<HHOOK, handle_kinds::RemoveHook>>;
// A raw input collection registered for window; an empty owner when the
// system refused it. The registration is removed when the owner goes.
using RawInputRegistration = HandleOwner<handle_kinds::RawInputCollection>;
inline RawInputRegistration RegisterRawInput(USHORT page, USHORT usage, DWORD flags, HWND window) {
  const RAWINPUTDEVICE device = {page, usage, flags, window};
  if (!RegisterRawInputDevices(&device, 1, sizeof device)) return RawInputRegistration();
  return RawInputRegistration(MAKELONG(usage, page));
}
