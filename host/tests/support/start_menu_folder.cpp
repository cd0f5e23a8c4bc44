/*
 * Makes and removes a named folder beneath the Start menu's program folders, for the current user
 * and for all users, and writes shell shortcuts through the shell link object.
 */
#include "host/tests/support/start_menu_folder.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include "win32/com_ref.h"

namespace fs = std::filesystem;

namespace {
fs::path FolderOf(int csidl) {
  wchar_t path[MAX_PATH] = {};
  // CSIDL_FLAG_CREATE creates the base folder when it is missing.
  SHGetFolderPathW(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path);
  return path;
}
}  // namespace

TestStartMenuFolder::~TestStartMenuFolder() {
  std::error_code ignored;
  // Errors go to ignored, so a missing folder neither throws nor stops the second removal.
  fs::remove_all(UserPrograms(), ignored);
  fs::remove_all(AllUsersPrograms(), ignored);
}

fs::path TestStartMenuFolder::UserPrograms() const { return FolderOf(CSIDL_PROGRAMS) / name_; }
fs::path TestStartMenuFolder::AllUsersPrograms() const { return FolderOf(CSIDL_COMMON_PROGRAMS) / name_; }

bool MakeShortcut(const fs::path& file, const std::string& target) {
  std::error_code ignored;
  fs::create_directories(file.parent_path(), ignored);
  ComRef<IShellLinkW> link;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid()))) {
    return false;
  }
  if (FAILED(link->SetPath(fs::path(target).wstring().c_str()))) return false;
  ComRef<IPersistFile> persist;
  if (FAILED(link->QueryInterface(IID_IPersistFile, persist.PutVoid()))) return false;
  // The link is saved to file through its IPersistFile; any earlier failed step has already
  // returned false.
  return SUCCEEDED(persist->Save(file.wstring().c_str(), TRUE));
}
