/*
 * Finds the phone remote's INI file from the plug-in's own path, then reads and writes it with the
 * Win32 profile functions. The constructor settles program_, root_ and file_ once. When no root
 * can be found, file_ stays empty: Port gives the default, LoadPhones gives none and SavePhones
 * writes nothing. SavePhones makes the folders and a UTF-16 file before it writes.
 */
#include "plugins/phoneremote/phone_store.h"

#include <shlobj.h>

#include <string>

#include "win32/code_page.h"
#include "win32/handles.h"
#include "win32/module_path.h"

namespace {
constexpr wchar_t kFolder[] = L"Drivers\\Phone remote\\";
constexpr wchar_t kFileName[] = L"PhoneRemote.ini";
constexpr wchar_t kServerSection[] = L"Server";

// Opening for writing changes nothing; it fails for a read-only file or one
// the user may not write.
bool IsWritableFile(const std::wstring& path) {
  const KernelHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file != nullptr;
}

// The plug-in lies in the program folder's Drivers folder.
std::wstring ProgramFolderOf(HMODULE plugin) {
  const std::wstring drivers = ModuleFolder(plugin);
  if (drivers.size() < 2) return L"";
  const size_t parent = drivers.find_last_of(L'\\', drivers.size() - 2);
  return parent == std::wstring::npos ? L"" : drivers.substr(0, parent + 1);
}

std::wstring SettingsRootOf(const std::wstring& program) {
  // A writable Preferences.ini in the program folder makes that folder the root. CSIDL_FLAG_CREATE
  // has the AppData folder created if it is missing, and a failure leaves the root empty.
  if (!program.empty() && IsWritableFile(program + L"Preferences.ini")) return program;
  wchar_t appData[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData)))
    return L"";
  return std::wstring(appData) + L"\\Kestrum\\";
}

void MakeFolders(const std::wstring& path) {
  // Starting at index 3 skips a drive root such as C:\. Each prefix that ends before a backslash
  // is created in turn; for folders that already exist the call just fails. The file name after
  // the last backslash is never made a folder.
  for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1))
    CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
}

// The profile functions keep a file's text in UTF-16 only when the file
// already starts with that byte-order mark; a new file would be ANSI and
// lose the characters of a phone's name that the code page lacks.
void EnsureUnicodeFile(const std::wstring& path) {
  // CREATE_NEW fails when the file exists, so the mark goes only into a new file and an existing
  // one is left as it is.
  const KernelHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  const unsigned char bom[] = {0xFF, 0xFE};
  DWORD written = 0;
  WriteFile(file.get(), bom, sizeof bom, &written, nullptr);
}

std::wstring ReadText(const std::wstring& file, const std::wstring& section, const wchar_t* key) {
  wchar_t buffer[512] = {};
  // A missing key reads as the empty default. Values longer than the 511 characters the buffer
  // holds are cut short.
  GetPrivateProfileStringW(section.c_str(), key, L"", buffer, static_cast<DWORD>(std::size(buffer)), file.c_str());
  return buffer;
}
}  // namespace

PhoneStore::PhoneStore(HMODULE plugin) : program_(ProgramFolderOf(plugin)), root_(SettingsRootOf(program_)) {
  if (!root_.empty()) file_ = root_ + kFolder + kFileName;
}

uint16_t PhoneStore::Port() const {
  if (file_.empty()) return kDefaultPhonePort;
  const UINT port = GetPrivateProfileIntW(kServerSection, L"Port", kDefaultPhonePort, file_.c_str());
  // A port outside 1..65535, such as 0 or 70000, falls back to the default.
  return port >= 1 && port <= 65535 ? static_cast<uint16_t>(port) : kDefaultPhonePort;
}

std::vector<PairedPhone> PhoneStore::LoadPhones() const {
  std::vector<PairedPhone> phones;
  if (file_.empty()) return phones;
  // Phones are read from Phone1 upward and stop at the first section without a TokenHash, so a gap
  // in the numbering hides every phone after it. A missing LastUse reads as 0.
  for (int number = 1;; ++number) {
    const std::wstring section = L"Phone" + std::to_wstring(number);
    const std::wstring hash = ReadText(file_, section, L"TokenHash");
    if (hash.empty()) break;
    PairedPhone phone;
    phone.Name = Narrow(ReadText(file_, section, L"Name"), CP_UTF8);
    phone.TokenHash = Narrow(hash, CP_UTF8);
    phone.LastUse = _wtoi64(ReadText(file_, section, L"LastUse").c_str());
    phones.push_back(std::move(phone));
  }
  return phones;
}

void PhoneStore::SavePhones(const std::vector<PairedPhone>& phones) const {
  if (file_.empty()) return;
  MakeFolders(file_);
  EnsureUnicodeFile(file_);
  size_t number = 1;
  for (const PairedPhone& phone : phones) {
    const std::wstring section = L"Phone" + std::to_wstring(number++);
    WritePrivateProfileStringW(section.c_str(), L"Name", Widen(phone.Name, CP_UTF8).c_str(), file_.c_str());
    WritePrivateProfileStringW(section.c_str(), L"TokenHash", Widen(phone.TokenHash, CP_UTF8).c_str(), file_.c_str());
    WritePrivateProfileStringW(section.c_str(), L"LastUse", std::to_wstring(phone.LastUse).c_str(), file_.c_str());
  }
  // A phone removed leaves its number's section, and those after it, behind.
  for (;; ++number) {
    const std::wstring section = L"Phone" + std::to_wstring(number);
    // With three phones stored and two saved, Phone3 is deleted and the loop stops at Phone4. A
    // null key removes the whole section.
    if (ReadText(file_, section, L"TokenHash").empty()) break;
    WritePrivateProfileStringW(section.c_str(), nullptr, nullptr, file_.c_str());
  }
}
