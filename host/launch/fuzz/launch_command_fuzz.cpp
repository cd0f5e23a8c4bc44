// Any stored path: its command line reads back, by the C runtime's rules for
// quotes and backslashes, as exactly one argument equal to the path; its
// start folder is a prefix of it; a mapped path is the Sysnative form of a
// path inside the system folder, any other path comes back unchanged. A
// Store app's entry is exactly the prefix, in any case, and a usable id,
// which names the same app again when made into an entry.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/launch/launch_command.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// Splits a command line as the C runtime (and CommandLineToArgvW, for every
// argument after the first) does; returns the number of arguments.
size_t SplitArguments(const std::wstring& line, std::wstring& first) {
  size_t count = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) ++i;
    if (i >= line.size()) break;
    std::wstring argument;
    bool quoted = false;
    while (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) {
      size_t backslashes = 0;
      while (i < line.size() && line[i] == L'\\') ++backslashes, ++i;
      if (i < line.size() && line[i] == L'"') {
        argument.append(backslashes / 2, L'\\');
        if (backslashes % 2) {
          argument += L'"';
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        argument.append(backslashes, L'\\');
        if (i < line.size() && (quoted || (line[i] != L' ' && line[i] != L'\t'))) argument += line[i++];
      }
    }
    if (count++ == 0) first = argument;
  }
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::wstring path;
  for (size_t i = 0; i + 1 < size; i += 2) path += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
  // A NUL would end the text at the Windows boundary; it never gets there.
  for (wchar_t& c : path) {
    if (c == 0) c = L'x';
  }

  std::wstring first;
  Check(SplitArguments(QuotedCommandLine(path), first) == 1);
  Check(first == path);

  const std::wstring folder = StartFolderOf(path);
  Check(path.compare(0, folder.size(), folder) == 0);

  const StoreAppTarget app = StoreAppTargetOf(path);
  const std::wstring prefix = kStoreAppPrefix;
  if (app.Kind != StoreAppPath::NotStoreApp) {
    Check(path.size() >= prefix.size());
    Check(StoreAppTargetOf(prefix + path.substr(prefix.size())).Kind == app.Kind);
  }
  if (app.Kind == StoreAppPath::StoreApp) {
    Check(IsUsableAppUserModelId(app.AppUserModelId));
    Check(path.substr(prefix.size()) == app.AppUserModelId);
    const StoreAppTarget again = StoreAppTargetOf(StoreAppEntryPath(app.AppUserModelId));
    Check(again.Kind == StoreAppPath::StoreApp && again.AppUserModelId == app.AppUserModelId);
  } else {
    Check(app.AppUserModelId.empty());
  }
  if (IsPackagedAppUserModelId(path)) Check(StoreAppTargetOf(StoreAppEntryPath(path)).Kind == StoreAppPath::StoreApp);

  const std::wstring system = L"C:\\Windows\\System32";
  const std::wstring mapped = NativeSystemPath(path, system, L"C:\\Windows");
  if (mapped != path) {
    Check(mapped.compare(0, 20, L"C:\\Windows\\Sysnative") == 0);
    Check(mapped.substr(20) == path.substr(system.size()));
  }
  return 0;
}
