#include "host/settings_ui/help_viewer.h"

#include "host/base/builtin_texts.h"
#include "host/base/foreground.h"
#include "host/launch/launcher.h"

namespace {

std::wstring WindowsFolder() {
  wchar_t folder[MAX_PATH] = {};
  // The shared Windows folder, even for a session whose GetWindowsDirectory
  // answers a private one; hh.exe is not redirected for a 32-bit process.
  const UINT length = GetSystemWindowsDirectoryW(folder, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::wstring(folder, length) : std::wstring();
}

}  // namespace

void HelpViewer::ShowContents(HWND owner, const std::wstring& chm) {
  if (GetFileAttributesW(chm.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const std::wstring text = L"The help file was not found:\n" + chm;
    MessageBoxW(owner, text.c_str(), CurrentTexts().attentionCaption.c_str(), MB_OK | MB_ICONWARNING);
    return;
  }
  if (BringBackRunningViewer()) return;

  const std::wstring windows = WindowsFolder();
  const std::wstring viewer = windows + L"\\hh.exe";
  // The viewer by its full path, so nothing is searched for; given only the
  // file, it opens on the file's default topic with its contents beside.
  std::wstring commandLine = L"\"" + viewer + L"\" \"" + chm + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // Started in the Windows folder: hh.exe loads its control library by
  // name, and no folder of the user's then takes part in that search.
  if (windows.empty() || !CreateProcessW(viewer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                         windows.c_str(), &startup, &started)) {
    const std::wstring text = L"The help viewer could not be started:\n" + viewer;
    MessageBoxW(owner, text.c_str(), CurrentTexts().errorCaption.c_str(), MB_OK | MB_ICONERROR);
    return;
  }
  const ThreadHandle viewerThread(started.hThread);  // nothing waits on it: closed here
  viewer_.reset(started.hProcess);
  viewerId_ = started.dwProcessId;
}

bool HelpViewer::BringBackRunningViewer() {
  if (ProcessEnded(viewer_.get())) return false;
  const HWND window = MainWindowOf(viewerId_);
  return window && TakeForeground(window);
}
