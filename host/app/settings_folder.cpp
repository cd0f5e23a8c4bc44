#include "host/app/settings_folder.h"

#include <windows.h>
#include <shlobj.h>

#include <vector>

#include "config/settings_location.h"
#include "win32/code_page.h"
#include "win32/handles.h"

namespace {
constexpr wchar_t kPreferencesFile[] = L"Preferences.ini";

bool IsFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether the user can write what a portable copy writes: Preferences.ini in
// place (our writes refuse a read-only file) and new files beside it (every
// write goes through a temporary file there). Opening for writing changes
// nothing; the probe file is gone when its handle closes.
bool TakesOurWrites(const std::wstring& folder) {
  const std::wstring preferences = folder + kPreferencesFile;
  if (GetFileAttributesW(preferences.c_str()) & FILE_ATTRIBUTE_READONLY) return false;
  const KernelHandle file(CreateFileW(preferences.c_str(), GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  const std::wstring probe = folder + L"Preferences.ini.kestrum-probe";
  const KernelHandle created(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return created != nullptr;
}

// %APPDATA%\Kestrum\, made if missing; empty when the user has no such
// folder.
std::wstring UserSettingsFolder() {
  wchar_t appData[MAX_PATH];
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData))) {
    return L"";
  }
  std::wstring folder = std::wstring(appData) + L"\\" + Widen(kUserSettingsFolderName);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return L"";
  return folder + L"\\";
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

// The configuration layer opens files by ANSI path. A folder name the code
// page cannot spell (a user name in another script) is reached through its
// short name, which is plain ASCII.
std::string AnsiFolder(const std::wstring& folder) {
  std::string ansi;
  if (NarrowExactly(folder, ansi)) return ansi;
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(folder.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  if (length == 0 || length >= shortName.size()) return Narrow(folder);
  shortName.resize(length);
  return Narrow(shortName);
}
}  // namespace

OpenedSettings OpenSettingsRoot(const std::wstring& programFolder) {
  ProgramFolderFacts facts;
  facts.HoldsPreferences = IsFile(programFolder + kPreferencesFile);
  facts.Writable = facts.HoldsPreferences && TakesOurWrites(programFolder);
  // Asked before the user's folder is made: a portable copy leaves nothing
  // on the PC it runs on.
  if (ChooseSettingsPlace(facts, false).Portable) return {SettingsRoot(AnsiFolder(programFolder)), false};
  const std::wstring userRoot = UserSettingsFolder();
  // Without a folder of the user's own there is nowhere else to go.
  if (userRoot.empty()) return {SettingsRoot(AnsiFolder(programFolder)), !facts.HoldsPreferences};
  const bool userHoldsPreferences = IsFile(userRoot + kPreferencesFile);
  if (ChooseSettingsPlace(facts, userHoldsPreferences).CopyEarlierSettings) {
    CopyEarlierSettings(programFolder, userRoot);
  }
  return {SettingsRoot(AnsiFolder(userRoot)), !facts.HoldsPreferences && !userHoldsPreferences};
}
