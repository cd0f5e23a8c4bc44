#pragma once
// Kestrum.exe as a real process in a folder of its own, for end-to-end tests.
#include <windows.h>

#include <shlobj.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "testsupport/temp_dir.h"
#include "win32/handles.h"

// A Kestrum installation folder: the built Kestrum.exe, plus whatever a test
// puts beside it.
class KestrumFolder {
 public:
  // leaf: the copy goes into a folder of that name inside the fresh one,
  // for a name the ANSI code page may not spell. Kestrum starts through
  // the folder's own name; the test's own file functions reach it as the
  // ANSI functions must, through its short name where it has one.
  explicit KestrumFolder(const std::wstring& leaf = L"");
  // Copies a test plug-in into Drivers\.
  void AddPlugin(const std::string& plugin);
  // Copies a test program (from the test plug-in folder) to relative.
  std::string AddProgram(const std::string& program, const std::string& relative);
  void Write(const std::string& relative, const std::string& text) const;
  // Stores the buttons (by index) that steer receiver's menu; a receiver
  // without them steers nothing. The defaults are the indices whose codes
  // the test plug-ins post for 35, 33, 34 and 28. keyHelp, the "Show keys"
  // button, and backToMenu, "Back to the menu", are stored only when given:
  // by default the file is one from before those buttons.
  static constexpr int kNotStored = -2;
  void StoreMenuButtons(const std::string& receiver, int up = 35, int down = 33, int select = 34, int hideShow = 28,
                        int keyHelp = kNotStored, int backToMenu = kNotStored) const;
  std::string Read(const std::string& relative) const;
  // The ANSI path of relative in the folder.
  std::string Path(const std::string& relative = "") const;
  // The folder's own name, for the UTF-16 functions.
  std::filesystem::path WidePath() const { return root_; }

 private:
  TempDir dir_;
  std::filesystem::path root_;
  std::filesystem::path ansiRoot_;
};

// %APPDATA%\Kestrum of the test's user: where a copy of Kestrum that is not
// portable keeps its settings (with another csidl, %LOCALAPPDATA%\Kestrum,
// where it keeps them when that cannot be used). Removed when made and when
// it goes, so no test sees another's settings.
class UserSettings {
 public:
  explicit UserSettings(int csidl = CSIDL_APPDATA);
  ~UserSettings();
  UserSettings(const UserSettings&) = delete;
  UserSettings& operator=(const UserSettings&) = delete;

  std::string Path(const std::string& relative = "") const;
  bool Exists(const std::string& relative = "") const;
  void Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;

 private:
  void Remove() const;
  std::string folder_;
};

// Every file below folder, as its relative path and a hash of its bytes, but
// what the test plug-ins write about themselves (*.log, *.polls,
// *.apartment): for comparing a folder before and after.
std::vector<std::string> FolderContents(const std::string& folder);
// The lines of a log the test programs write (key_logger's), without their
// line ends; a last line still being written counts as one.
std::vector<std::string> LogLines(const std::string& text);

struct MenuRowView {
  std::string Text;
  RECT Bounds;  // screen coordinates
};

class KestrumProcess {
 public:
  // Starts Kestrum.exe in its folder, with startFolder as its current folder
  // (by default the folder itself), and with these variables ("NAME=value")
  // added to the test's environment.
  explicit KestrumProcess(const KestrumFolder& folder, const std::string& startFolder = "",
                          const std::vector<std::wstring>& environment = {});
  ~KestrumProcess();  // ends the process if it still runs
  KestrumProcess(const KestrumProcess&) = delete;
  KestrumProcess& operator=(const KestrumProcess&) = delete;

  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.get(); }
  bool WaitForExit(unsigned timeoutMs);
  bool Running();
  // The exit code; STILL_ACTIVE while it runs. Kestrum ends in order with 0,
  // a crash under Wine with the exception's code.
  DWORD ExitCode();

  // Waits until Kestrum has handled everything posted to it so far, remote
  // presses included; false when it did not within the time.
  bool Settle(unsigned timeoutMs = 15000);

  // A top-level window of this process with this class, or null.
  HWND FindWindowOfClass(const char* className);
  HWND WaitForWindowOfClass(const char* className, unsigned timeoutMs);
  // A message box of this process with this caption: its text, then OK.
  HWND WaitForMessageBox(const std::string& caption, unsigned timeoutMs);
  static std::string MessageBoxText(HWND box);
  // The same for captions and texts in any language.
  HWND WaitForMessageBox(const std::wstring& caption, unsigned timeoutMs);
  static std::wstring MessageBoxWideText(HWND box);
  static void PressOk(HWND box);

  // The menu window once start-up is done.
  HWND WaitForMenuWindow(unsigned timeoutMs = 20000);
  // The menu rows, top to bottom.
  std::vector<MenuRowView> MenuRows();
  std::vector<std::string> MenuRowTexts();

 private:
  KernelHandle process_;
  DWORD id_ = 0;
};

// The rows of a menu window, top to bottom.
std::vector<MenuRowView> MenuRowsOf(HWND menu);

// A remote press from outside the program, as a plug-in posts it.
void PressButton(uint32_t code);
// Waits until the window is shown (or hidden).
bool WaitForVisible(HWND window, bool visible, unsigned timeoutMs);
// What the screen shows in area, row by row from the top, as 0x00RRGGBB.
std::vector<uint32_t> ScreenPixels(const RECT& area);
// The row whose on-screen pixels include colour, or -1.
int RowShowingColour(const std::vector<MenuRowView>& rows, COLORREF colour);
// What probe answers once it answers expected, or its last answer when the
// time is up. For pixels read off the screen, which may lag a paint.
int Eventually(const std::function<int()>& probe, int expected, unsigned timeoutMs = 3000);
// Polls until done() or the time is up.
template <typename Done>
bool WaitUntil(Done done, unsigned timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  while (!done()) {
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
  return true;
}
