#include "host/launch/launch_command.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

wchar_t FoldCase(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

std::wstring WithoutTrailingSeparators(std::wstring folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

// Whether path starts with folder followed by a separator.
bool IsInside(const std::wstring& path, const std::wstring& folder) {
  // A path equal to the folder, or one that goes on with other characters (System32x), is not
  // inside.
  if (folder.empty() || path.size() <= folder.size() || !IsSeparator(path[folder.size()])) return false;
  for (size_t i = 0; i < folder.size(); ++i) {
    const bool same = IsSeparator(folder[i]) ? IsSeparator(path[i]) : FoldCase(folder[i]) == FoldCase(path[i]);
    if (!same) return false;
  }
  return true;
}

}  // namespace

std::wstring QuotedCommandLine(const std::wstring& path) {
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (wchar_t c : path) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count as escapes only before a quote.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  // A path ending in one backslash ends in two before the quote, so the closing quote is not read
  // as escaped.
  quoted.append(backslashes * 2, L'\\');  // before the closing quote
  return quoted + L"\"";
}

std::wstring StartFolderOf(const std::wstring& path) {
  const size_t last = path.find_last_of(L"\\/");
  if (last == std::wstring::npos) {
    // "C:program.exe": that drive's current folder.
    return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : std::wstring();
  }
  // Steps back over repeated separators: C:\dir\\a.exe gives C:\dir.
  size_t end = last;
  while (end > 0 && IsSeparator(path[end - 1])) --end;
  // A root keeps its separator: "C:\", "\".
  if (end == 0 || (end == 2 && path[1] == L':')) return path.substr(0, last + 1);
  return path.substr(0, end);
}

std::wstring NativeSystemPath(const std::wstring& path, const std::wstring& systemFolder,
                              const std::wstring& windowsFolder) {
  const std::wstring system = WithoutTrailingSeparators(systemFolder);
  if (!IsInside(path, system)) return path;
  // Example: C:\Windows\System32\cmd.exe with C:\Windows gives C:\Windows\Sysnative\cmd.exe; the
  // rest of the path keeps its case and separators.
  return WithoutTrailingSeparators(windowsFolder) + L"\\Sysnative" + path.substr(system.size());
}

LaunchCommand MakeLaunchCommand(const std::wstring& path, bool redirected, const std::wstring& systemFolder,
                                const std::wstring& windowsFolder) {
  LaunchCommand command;
  command.Application = redirected ? NativeSystemPath(path, systemFolder, windowsFolder) : path;
  command.CommandLine = QuotedCommandLine(path);
  command.StartFolder = StartFolderOf(path);
  return command;
}

bool IsUsableAppUserModelId(const std::wstring& id) {
  if (id.empty() || id.size() > kMaxAppUserModelIdLength) return false;
  if (id.front() == L' ' || id.back() == L' ') return false;
  for (wchar_t c : id) {
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  }
  return true;
}

bool IsPackagedAppUserModelId(const std::wstring& id) {
  const size_t bang = id.find(L'!');
  // There must be text on each side of the first '!': a!b passes, but !b and a! fail.
  return IsUsableAppUserModelId(id) && bang != std::wstring::npos && bang > 0 && bang + 1 < id.size();
}

StoreAppTarget StoreAppTargetOf(const std::wstring& path) {
  const std::wstring prefix = kStoreAppPrefix;
  // A path without the prefix is NotStoreApp. A path with the prefix but an unusable id behind it,
  // such as the bare prefix, is Malformed.
  if (path.size() < prefix.size()) return {};
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (FoldCase(path[i]) != FoldCase(prefix[i])) return {};
  }
  std::wstring id = path.substr(prefix.size());
  if (!IsUsableAppUserModelId(id)) return {StoreAppPath::Malformed, {}};
  return {StoreAppPath::StoreApp, std::move(id)};
}

std::wstring StoreAppEntryPath(const std::wstring& id) { return kStoreAppPrefix + id; }
