#include "host/menu/entry_icon.h"

#include "host/launch/launch_command.h"

namespace {

// The file the path names: as stored, else the way the system finds a bare
// program name ("notepad.exe").
std::wstring ProgramFile(const std::wstring& path) {
  if (path.empty()) return L"";
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return path;
  wchar_t found[MAX_PATH];
  const DWORD length = SearchPathW(nullptr, path.c_str(), L".exe", MAX_PATH, found, nullptr);
  return length > 0 && length < MAX_PATH ? std::wstring(found, length) : L"";
}

HICON DefaultIcon() {
  // A shared system icon: never destroyed.
  return LoadIconW(nullptr, IDI_APPLICATION);
}

}  // namespace

EntryIcon LoadEntryIcon(const std::wstring& programPath, int size) {
  EntryIcon icon;
  // A Store app's entry names no file to read an icon from.
  const bool storeApp = StoreAppTargetOf(programPath).Kind != StoreAppPath::NotStoreApp;
  const std::wstring file = storeApp ? L"" : ProgramFile(programPath);
  if (!file.empty()) {
    HICON extracted = nullptr;
    // Takes the image of the file's first icon nearest to size and scales
    // it; answers 0 for a file without icons and -1 for one it cannot read.
    const UINT count = PrivateExtractIconsW(file.c_str(), 0, size, size, &extracted, nullptr, 1, LR_DEFAULTCOLOR);
    if (count == 1 && extracted) icon.own.reset(extracted);
  }
  icon.shown = icon.own ? icon.own.get() : DefaultIcon();
  return icon;
}
