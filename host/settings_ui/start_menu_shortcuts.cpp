#include "host/settings_ui/start_menu_shortcuts.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "host/launch/launcher.h"
#include "win32/code_page.h"
#include "win32/com_ref.h"
#include "win32/handles.h"
#include "win32/resolve_export.h"

namespace {
// Resolving a link whose target is on a drive that does not answer waits
// at most this long; nothing is searched for.
constexpr DWORD kResolveTimeoutMs = 500;
constexpr DWORD kResolveFlags = DWORD{SLR_NO_UI} | DWORD{SLR_NOUPDATE} | DWORD{SLR_NOSEARCH} | DWORD{SLR_NOTRACK} |
                                DWORD{SLR_NOLINKINFO} | (kResolveTimeoutMs << 16);
// Start menus nest a few folders deep; a deeper tree is no menu.
constexpr int kMaxDepth = 8;

bool EndsWithIgnoreCase(const std::wstring& text, const wchar_t* end) {
  const size_t length = wcslen(end);
  return text.size() >= length && _wcsicmp(text.c_str() + text.size() - length, end) == 0;
}

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring Variable(const wchar_t* name) {
  wchar_t value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(value, length) : std::wstring();
}

// The target as the program would see it. A 32-bit process on 64-bit
// Windows reads a link's "%ProgramFiles%" as the 32-bit programs' folder
// and has its System32 shown SysWOW64: a file that is missing there is
// looked for where a 64-bit Explorer would start it.
std::wstring ExistingFile(const std::wstring& target) {
  if (target.empty()) return L"";
  // A network path of a server that does not answer would keep the list
  // waiting: it is taken as it is.
  if (target.rfind(L"\\\\", 0) == 0 || IsFile(target)) return target;
  if (IsFile(LaunchCommandFor(target).Application)) return target;
  const std::wstring programs32 = Variable(L"ProgramFiles(x86)");
  const std::wstring programs64 = Variable(L"ProgramW6432");
  if (!programs32.empty() && !programs64.empty() && target.size() > programs32.size() &&
      _wcsnicmp(target.c_str(), programs32.c_str(), programs32.size()) == 0 && target[programs32.size()] == L'\\') {
    const std::wstring native = programs64 + target.substr(programs32.size());
    if (IsFile(native)) return native;
  }
  return L"";
}

// An advertised shortcut (Windows Installer's) holds the product and
// component, and the path only of an icon: the program is where Windows
// Installer says the component is. msi.dll is loaded from the system folder
// by its full path, and only when such a shortcut is met.
std::wstring AdvertisedTarget(const std::wstring& linkFile) {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return L"";
  static const ModuleHandleLeftAtExit msi(LoadLibraryW((std::wstring(system, length) + L"\\msi.dll").c_str()));
  if (!msi) return L"";
  using GetShortcutTarget = UINT(WINAPI*)(LPCWSTR, LPWSTR, LPWSTR, LPWSTR);
  using GetComponentPath = INT(WINAPI*)(LPCWSTR, LPCWSTR, LPWSTR, DWORD*);
  const auto getTarget = ResolveExport<GetShortcutTarget>(msi.get(), "MsiGetShortcutTargetW");
  const auto getPath = ResolveExport<GetComponentPath>(msi.get(), "MsiGetComponentPathW");
  if (!getTarget || !getPath) return L"";
  // Product and component codes are GUIDs: 38 characters and the NUL.
  wchar_t product[39] = {}, feature[MAX_PATH] = {}, component[39] = {};
  if (getTarget(linkFile.c_str(), product, feature, component) != ERROR_SUCCESS) return L"";
  wchar_t path[MAX_PATH] = {};
  DWORD size = MAX_PATH;
  constexpr INT kInstalledLocally = 3;  // INSTALLSTATE_LOCAL
  if (getPath(product, component, path, &size) != kInstalledLocally) return L"";
  return path;
}

// Whether the link holds Windows Installer's descriptor: its flags say so,
// or, where a shell does not set them on loading, its data block is there.
bool IsAdvertised(const ComRef<IShellLinkW>& link) {
  ComRef<IShellLinkDataList> data;
  if (FAILED(link->QueryInterface(IID_IShellLinkDataList, data.PutVoid()))) return false;
  DWORD flags = 0;
  if (SUCCEEDED(data->GetFlags(&flags)) && (flags & SLDF_HAS_DARWINID)) return true;
  void* block = nullptr;
  if (FAILED(data->CopyDataBlock(EXP_DARWIN_ID_SIG, &block)) || !block) return false;
  LocalFree(block);
  return true;
}

void CollectShortcuts(const std::wstring& folder, int depth, std::vector<StartMenuShortcut>& found) {
  if (depth > kMaxDepth) return;
  WIN32_FIND_DATAW entry;
  const FindHandle search(FindFirstFileW((folder + L"*").c_str(), &entry));
  if (!search) return;
  do {
    const std::wstring name = entry.cFileName;
    const std::wstring path = folder + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      // A junction could lead back up the tree.
      if (name != L"." && name != L".." && !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        CollectShortcuts(path + L"\\", depth + 1, found);
      }
      continue;
    }
    if (!EndsWithIgnoreCase(name, L".lnk")) continue;
    StartMenuShortcut shortcut;
    shortcut.Target = ShortcutTarget(path);
    if (shortcut.Target.empty()) continue;
    SHFILEINFOW info{};
    // The name the shell shows (a translated one where the folder has it),
    // and the shortcut's own icon.
    if (SHGetFileInfoW(path.c_str(), 0, &info, sizeof info, SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX | SHGFI_SMALLICON)) {
      shortcut.Name = info.szDisplayName;
      shortcut.Icon = info.iIcon;
    }
    if (shortcut.Name.empty()) shortcut.Name = name;
    if (EndsWithIgnoreCase(shortcut.Name, L".lnk")) shortcut.Name.resize(shortcut.Name.size() - 4);
    found.push_back(std::move(shortcut));
  } while (FindNextFileW(search.get(), &entry));
}
}  // namespace

std::wstring ShortcutTarget(const std::wstring& linkFile) {
  ComRef<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid()))) {
    return L"";
  }
  ComRef<IPersistFile> file;
  if (FAILED(link->QueryInterface(IID_IPersistFile, file.PutVoid())) ||
      FAILED(file->Load(linkFile.c_str(), STGM_READ))) {
    return L"";
  }
  if (IsAdvertised(link)) return ExistingFile(AdvertisedTarget(linkFile));
  link->Resolve(nullptr, kResolveFlags);
  wchar_t target[MAX_PATH] = {};
  if (link->GetPath(target, MAX_PATH, nullptr, 0) != S_OK) return L"";
  return ExistingFile(target);
}

std::vector<StartMenuShortcut> FindStartMenuShortcuts() {
  std::vector<StartMenuShortcut> found;
  for (const int folder : {CSIDL_PROGRAMS, CSIDL_COMMON_PROGRAMS}) {
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path)) && path[0]) {
      CollectShortcuts(std::wstring(path) + L"\\", 0, found);
    }
  }
  return found;
}

std::vector<StartMenuProgram> StartMenuProgramsToOffer(const std::vector<std::string>& existingEntries) {
  std::vector<StartMenuProgram> shortcuts;
  for (const StartMenuShortcut& shortcut : FindStartMenuShortcuts()) {
    StartMenuProgram program;
    if (NarrowExactly(shortcut.Name, program.Name) && NarrowExactly(shortcut.Target, program.Target)) {
      program.Icon = shortcut.Icon;
      shortcuts.push_back(std::move(program));
    }
  }
  wchar_t own[MAX_PATH * 2] = {};
  const DWORD ownLength = GetModuleFileNameW(nullptr, own, MAX_PATH * 2);
  std::string ownProgram;
  if (ownLength == 0 || ownLength >= MAX_PATH * 2 || !NarrowExactly(own, ownProgram)) ownProgram.clear();
  const auto byLanguage = [](const std::string& a, const std::string& b) {
    const int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, Widen(a).c_str(), -1, Widen(b).c_str(), -1);
    return order == CSTR_EQUAL ? a < b : order == CSTR_LESS_THAN;
  };
  return ProgramsToOffer(std::move(shortcuts), existingEntries, ownProgram, byLanguage);
}

HIMAGELIST SmallSystemIcons() {
  SHFILEINFOW info{};
  // Any path will do: the list is the same for every file.
  return reinterpret_cast<HIMAGELIST>(SHGetFileInfoW(L".exe", FILE_ATTRIBUTE_NORMAL, &info, sizeof info,
                                                     SHGFI_USEFILEATTRIBUTES | SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
}
