#pragma once
// Holding a vendor's library and reading where its software is installed.
#include <windows.h>

#include <optional>
#include <string>

#include "plugins/tuner_common/tuner_receiver.h"
#include "win32/handles.h"
#include "win32/registry_text.h"
#include "win32/resolve_export.h"

// Loads a vendor's library from a full path (a drive's or a UNC path),
// with the search that also finds the libraries beside it, which the
// vendor's own dependencies need: the host's restricted search leaves that
// folder out. Anything else (a bare name, a path relative to the current
// folder) is refused with null and ERROR_INVALID_PARAMETER: the system's
// search could resolve it to a file someone planted there.
HMODULE LoadVendorLibrary(const std::string& path);

// A vendor's library and its entry points, held together: an entry point
// is there only while its library is. EntryPoints is a plug-in's struct of
// function pointers, null by default, with
//   bool ResolveFrom(HMODULE library);  // ResolveExports: all or none
// The link lives in a global of the plug-in, so the library is held in a
// ModuleHandleLeftAtExit (win32/handles.h), which leaves it to the system
// while the process ends.
template <class EntryPoints>
class VendorLink {
 public:
  // Holds library (LoadVendorLibrary's answer; null when none was found)
  // and resolves every entry point from it. Nothing when it is linked;
  // otherwise the failure StartUp reports, with notFound or incomplete as
  // its detail. A library that lacks an entry point stays held, with none,
  // until Unlink.
  std::optional<TunerStatus> Link(HMODULE library, const char* notFound, const char* incomplete) {
    module_.reset(library);
    if (!module_) return TunerStatus{kDriverFailed, notFound};
    if (!entries_.ResolveFrom(module_.get())) return TunerStatus{kDriverFailed, incomplete};
    return std::nullopt;
  }
  // Forgets the entry points, then lets the library go.
  void Unlink() {
    entries_ = EntryPoints{};
    module_.reset();
  }
  // All entry points, or (before Link, after Unlink, or from an incomplete
  // library) none.
  const EntryPoints* operator->() const { return &entries_; }

 private:
  ModuleHandleLeftAtExit module_;
  EntryPoints entries_;
};

// A folder read from the registry as a prefix for file names: one backslash
// appended unless empty (also when it already ends in one).
std::string ReadRegistryFolder(HKEY root, const char* key, const char* value);
