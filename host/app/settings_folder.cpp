#include "host/app/settings_folder.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "config/settings_location.h"
#include "win32/ansi_folder.h"
#include "win32/code_page.h"
#include "win32/handles.h"

namespace {
constexpr wchar_t kPreferencesFile[] = L"Preferences.ini";

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether a new file can be made in folder; the probe is gone when its
// handle closes.
bool TakesNewFiles(const std::wstring& folder) {
  const std::wstring probe = folder + L"Preferences.ini.kestrum-probe";
  const KernelHandle created(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                         FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return created != nullptr;
}

// Whether the user can write what a portable copy writes: Preferences.ini in
// place (our writes refuse a read-only file) and new files beside it (every
// write goes through a temporary file there). Opening for writing changes
// nothing.
bool TakesOurWrites(const std::wstring& folder) {
  const std::wstring preferences = folder + kPreferencesFile;
  if (GetFileAttributesW(preferences.c_str()) & FILE_ATTRIBUTE_READONLY) return false;
  const KernelHandle file(CreateFileW(preferences.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
  return file && TakesNewFiles(folder);
}

// The same folder by identity (volume and file index), so that a short
// name, another case or a link to it count as the same; by name where
// either cannot be opened.
bool SameFolder(const std::wstring& one, const std::wstring& other) {
  const auto trimmed = [](std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
  };
  const auto identity = [](const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info) {
    const KernelHandle folder(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    return folder && GetFileInformationByHandle(folder.get(), &info);
  };
  BY_HANDLE_FILE_INFORMATION a{}, b{};
  if (identity(one, a) && identity(other, b)) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
  }
  return CompareStringOrdinal(trimmed(one).c_str(), -1, trimmed(other).c_str(), -1, TRUE) == CSTR_EQUAL;
}

// The installer records the folder it installed to (Install_Dir, which it
// also reads to update in place); a copy elsewhere, or one copied from
// there to a stick, is not the installed one.
bool InstalledHere(const std::wstring& programFolder) {
  wchar_t installed[MAX_PATH * 2] = {};
  DWORD size = sizeof installed;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, L"Software\\Kestrum", L"Install_Dir", RRF_RT_REG_SZ, nullptr, installed,
                   &size) != ERROR_SUCCESS) {
    return false;
  }
  return installed[0] != L'\0' && SameFolder(installed, programFolder);
}

struct UserFolder {
  std::wstring Path;  // with a trailing backslash; empty when the user has no such folder
  std::string Ansi;
  UserFolderProbe Probe;
};

// <the user's folder of csidl>\Kestrum\, made if missing, and whether it
// can be used.
UserFolder ProbeUserFolder(int csidl) {
  UserFolder folder;
  wchar_t base[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, base))) return folder;
  const std::wstring path = std::wstring(base) + L"\\" + Widen(kUserSettingsFolderName);
  folder.Path = path + L"\\";
  // A file of that name, or a folder that cannot be made or written, is no
  // place for the settings.
  const bool there = IsFolder(path) || (CreateDirectoryW(path.c_str(), nullptr) && IsFolder(path));
  folder.Probe.Usable = there && TakesNewFiles(folder.Path);
  folder.Probe.Spellable = there && AnsiFolder(folder.Path, folder.Ansi);
  folder.Probe.HoldsPreferences = IsFile(folder.Path + kPreferencesFile);
  return folder;
}

// The folders of Drivers\ in folder: one per receiver an earlier run knew.
std::vector<std::string> ReceiverFolders(const std::wstring& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW found;
  const FindHandle search(FindFirstFileW((folder + L"Drivers\\*").c_str(), &found));
  if (!search) return names;
  do {
    const std::wstring name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..") {
      names.push_back(Narrow(name));
    }
  } while (FindNextFileW(search.get(), &found));
  return names;
}

void CopyEarlierSettings(const std::wstring& programFolder, const std::wstring& userRoot) {
  CreateDirectoryW((userRoot + L"Drivers").c_str(), nullptr);
  for (const std::string& relative : EarlierSettingsFiles(ReceiverFolders(programFolder))) {
    const std::wstring from = programFolder + Widen(relative);
    if (!IsFile(from)) continue;
    const std::wstring to = userRoot + Widen(relative);
    CreateDirectoryW(to.substr(0, to.find_last_of(L'\\')).c_str(), nullptr);
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) continue;
    // A file the user could not write there is theirs to change here.
    const DWORD attributes = GetFileAttributesW(to.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
      SetFileAttributesW(to.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    }
  }
}

}  // namespace

OpenedSettings OpenSettingsRoot(const std::wstring& programFolder) {
  ProgramFolderFacts facts;
  facts.HoldsPreferences = IsFile(programFolder + kPreferencesFile);
  facts.Installed = InstalledHere(programFolder);
  facts.Writable = facts.HoldsPreferences && !facts.Installed && TakesOurWrites(programFolder);
  // Asked before the user's folder is made: a portable copy leaves nothing
  // on the PC it runs on.
  if (ChooseSettingsPlace(facts, false).Portable)
    return {SettingsRoot(AnsiFolder(programFolder)), false, SettingsNotice::None, {}};
  // The roaming folder, else the local one: a roaming profile on a server
  // that refuses writes, or a folder that cannot be made, still leaves the
  // user a place of their own.
  const std::vector<UserFolder> folders{ProbeUserFolder(CSIDL_APPDATA), ProbeUserFolder(CSIDL_LOCAL_APPDATA)};
  std::vector<UserFolderProbe> probes;
  for (const UserFolder& folder : folders) probes.push_back(folder.Probe);
  const UserFolderChoice choice = ChooseUserFolder(probes);
  OpenedSettings opened;
  if (choice.TellUnspellable) {
    opened.Notice = SettingsNotice::FolderUnspellable;
    opened.NoticeFolder = folders[0].Probe.Usable ? folders[0].Path : folders[1].Path;
  }
  // Without a folder of the user's own there is nowhere else to go. Where
  // only the names stood in the way, the user has been told once that the
  // settings are not kept, and the program's own files give the defaults:
  // each change is then dropped rather than failing file by file.
  if (choice.Chosen < 0) {
    opened.Root = choice.TellUnspellable ? SettingsRoot::KeepingNothing(AnsiFolder(programFolder))
                                         : SettingsRoot(AnsiFolder(programFolder));
    opened.FirstStart = !facts.HoldsPreferences;
    return opened;
  }
  const UserFolder& user = folders[static_cast<size_t>(choice.Chosen)];
  if (choice.TellFallback) {
    opened.Notice = SettingsNotice::InLocalFolder;
    opened.NoticeFolder = user.Path;
  }
  if (ChooseSettingsPlace(facts, user.Probe.HoldsPreferences).CopyEarlierSettings) {
    CopyEarlierSettings(programFolder, user.Path);
  }
  opened.Root = SettingsRoot(user.Ansi);
  opened.FirstStart = !facts.HoldsPreferences && !user.Probe.HoldsPreferences;
  return opened;
}
