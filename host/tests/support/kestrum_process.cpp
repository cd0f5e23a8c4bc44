/*
 * Test support that builds a private Kestrum folder (the copied Kestrum.exe, plug-ins, helper
 * programs and settings files), starts Kestrum.exe from it as a child process, and drives its
 * windows from outside. KestrumFolder writes and reads under its root but hands out string paths
 * through an ANSI-reachable form of that root; UserSettings empties the per-user Kestrum settings
 * folder when built and again when destroyed. KestrumProcess owns the process handle and finds
 * that process's top-level windows by process id, class and caption. Its Settle posts a token
 * through the queue all Kestrum windows share and waits for it to come back. The free functions
 * read menu rows by screen position, sample screen pixels for a colour, poll a probe and split log
 * text into lines.
 */
#include "host/tests/support/kestrum_process.h"

#include <shlobj.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "host/forms/paint_scopes.h"
#include "host/settings_ui/settings_ids.h"
#include "plugin_api/kestrum_plugin.h"
#include "testsupport/build_paths.h"

namespace fs = std::filesystem;

namespace {
// The folder as the ANSI functions reach it: its short name where it has
// one (only ASCII then), else its own.
fs::path AnsiReachable(const fs::path& folder) {
  // GetShortPathNameW returns 0 on failure and the needed size when the buffer is too small, so in
  // both cases the folder is kept; otherwise the buffer is cut to the returned length, which
  // excludes the terminator.
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(folder.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  if (length == 0 || length >= shortName.size()) return folder;
  shortName.resize(length);
  return shortName;
}
}  // namespace

// With an empty leaf the root is the temporary directory itself and ansiRoot_ equals it; with a
// leaf, ansiRoot_ may become the short form.
KestrumFolder::KestrumFolder(const std::wstring& leaf) : root_(leaf.empty() ? dir_.Path() : dir_.Path() / leaf) {
  fs::create_directories(root_ / "Drivers");
  // copy_file without options throws if the target exists, so each folder gets exactly one fresh
  // copy.
  fs::copy_file(StageDir() + "\\Kestrum.exe", root_ / "Kestrum.exe");
  ansiRoot_ = leaf.empty() ? root_ : AnsiReachable(root_);
  // A folder that holds Preferences.ini and can be written is a portable
  // copy: Kestrum keeps its settings here, where the tests read them.
  Write("Preferences.ini", "");
}

void KestrumFolder::AddPlugin(const std::string& plugin) {
  // Plug-ins land in Drivers as <name>.dll; adding the same plug-in twice throws, because the
  // target already exists.
  fs::copy_file(TestPluginDir() + "\\" + plugin + ".dll", root_ / "Drivers" / (plugin + ".dll"));
}

std::string KestrumFolder::AddProgram(const std::string& program, const std::string& relative) {
  const fs::path target = root_ / relative;
  fs::create_directories(target.parent_path());
  fs::copy_file(TestPluginDir() + "\\" + program + ".exe", target);
  // Returned through Path, so a program path written into a DuMenu.ini is the ANSI-reachable form.
  return Path(relative);
}

void KestrumFolder::Write(const std::string& relative, const std::string& text) const {
  const fs::path file = root_ / relative;
  fs::create_directories(file.parent_path());
  // Binary mode keeps "\r\n" as given, trunc replaces any old content, and the temporary stream is
  // closed at the end of the statement, so the file is complete on return.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void KestrumFolder::StoreMenuButtons(const std::string& receiver, int up, int down, int select, int hideShow,
                                     int keyHelp, int backToMenu) const {
  // The four first keys are always written; KeyHelp and BackToMenu are left out when passed
  // kNotStored. For example up=1, down=2, select=3, hideShow=4 with both left out gives
  // "[MenuControlButtons]\r\nUp=1\r\nDown=2\r\nSelected=3\r\nHideShow=4\r\n".
  Write("Drivers\\" + receiver + "\\Preferences.ini",
        "[MenuControlButtons]\r\nUp=" + std::to_string(up) + "\r\nDown=" + std::to_string(down) +
            "\r\nSelected=" + std::to_string(select) + "\r\nHideShow=" + std::to_string(hideShow) + "\r\n" +
            (keyHelp == kNotStored ? std::string() : "KeyHelp=" + std::to_string(keyHelp) + "\r\n") +
            (backToMenu == kNotStored ? std::string() : "BackToMenu=" + std::to_string(backToMenu) + "\r\n"));
}

// Path is built from ansiRoot_, whereas Read and Write use root_.
std::string KestrumFolder::Path(const std::string& relative) const { return (ansiRoot_ / relative).string(); }

namespace {
std::string AppDataFolder(int csidl) {
  char appData[MAX_PATH] = {};
  // CSIDL_FLAG_CREATE creates the folder if it is missing; the result is not checked, so on
  // failure the returned string is empty.
  SHGetFolderPathA(nullptr, csidl | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData);
  return appData;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
}  // namespace

std::string KestrumFolder::Read(const std::string& relative) const { return ReadBytes(root_ / relative); }

// Leftovers are removed at construction and again in the destructor, so each test starts and ends
// without a per-user settings folder.
UserSettings::UserSettings(int csidl) : folder_(AppDataFolder(csidl) + "\\Kestrum") { Remove(); }

UserSettings::~UserSettings() { Remove(); }

void UserSettings::Remove() const {
  std::error_code ignored;
  // Attributes are reset first so that read-only files do not stand in the way of remove_all; the
  // error code makes a missing folder a no-op.
  for (const auto& entry : fs::recursive_directory_iterator(folder_, ignored)) {
    SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
  }
  fs::remove_all(folder_, ignored);
}

std::string UserSettings::Path(const std::string& relative) const {
  // An empty relative path names the folder itself, which lets Exists("") ask whether the folder
  // exists at all.
  return relative.empty() ? folder_ : folder_ + "\\" + relative;
}

bool UserSettings::Exists(const std::string& relative) const { return fs::exists(Path(relative)); }

void UserSettings::Write(const std::string& relative, const std::string& text) const {
  const fs::path path = Path(relative);
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::string UserSettings::Read(const std::string& relative) const { return ReadBytes(Path(relative)); }

std::vector<std::string> FolderContents(const std::string& folder) {
  std::vector<std::string> contents;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path extension = entry.path().extension();
    // Directories and files with these three extensions are left out, so listings taken before and
    // after an action differ only in the other files.
    if (entry.is_directory() || extension == ".log" || extension == ".polls" || extension == ".apartment") continue;
    // FNV-1a: enough to tell a changed file from its old self.
    uint64_t hash = 14695981039346656037ull;
    // Each byte is XORed into the hash and the hash is multiplied by the prime, wrapping modulo
    // 2^64.
    for (const char byte : ReadBytes(entry.path())) hash = (hash ^ static_cast<uint8_t>(byte)) * 1099511628211ull;
    // Each entry reads "<path relative to the folder> <hash>"; the sort below makes the listing
    // independent of the iteration order.
    contents.push_back(fs::relative(entry.path(), folder).string() + " " + std::to_string(hash));
  }
  std::sort(contents.begin(), contents.end());
  return contents;
}

namespace {
// The test's environment block with additions ("NAME=value") in place of
// variables of the same names.
std::wstring EnvironmentWith(const std::vector<std::wstring>& additions) {
  std::wstring block;
  wchar_t* strings = GetEnvironmentStringsW();
  for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1) {
    const std::wstring variable(entry);
    const bool replaced = std::any_of(additions.begin(), additions.end(), [&](const std::wstring& addition) {
      // The comparison is case-insensitive and runs up to and including the '=' of the addition.
      // So "PATH=x" replaces "Path=..." but leaves "PATHEXT=..." in place.
      return _wcsnicmp(variable.c_str(), addition.c_str(), addition.find(L'=') + 1) == 0;
    });
    if (!replaced) block += variable + L'\0';
  }
  FreeEnvironmentStringsW(strings);
  for (const std::wstring& addition : additions) block += addition + L'\0';
  // The extra NUL ends the block, which CreateProcessW needs as a list of NUL-terminated strings
  // closed by an empty one.
  return block + L'\0';
}
}  // namespace

KestrumProcess::KestrumProcess(const KestrumFolder& folder, const std::string& startFolder,
                               const std::vector<std::wstring>& environment) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  // By the folder's own name, as a user starts it.
  const std::wstring exe = (folder.WidePath() / "Kestrum.exe").wstring();
  const std::wstring workingFolder =
      startFolder.empty() ? folder.WidePath().wstring() : fs::path(startFolder).wstring();
  // With no additions a null environment is passed, so the child inherits the test's own; a wide
  // block needs CREATE_UNICODE_ENVIRONMENT.
  std::wstring block = environment.empty() ? std::wstring() : EnvironmentWith(environment);
  if (CreateProcessW(exe.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                     environment.empty() ? nullptr : block.data(), workingFolder.c_str(), &startup, &started)) {
    // If CreateProcessW fails, process_ stays empty, and Running and WaitForExit then return
    // false.
    process_.reset(started.hProcess);
    // Only the process handle is kept; the thread handle is closed at once.
    CloseHandle(started.hThread);
    id_ = started.dwProcessId;
  }
}

KestrumProcess::~KestrumProcess() {
  if (process_ && Running()) {
    // A process still running at destruction is terminated, and the destructor waits for it up to
    // five seconds.
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
  }
}

bool KestrumProcess::WaitForExit(unsigned timeoutMs) {
  return process_ && WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0;
}

bool KestrumProcess::Running() { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

DWORD KestrumProcess::ExitCode() {
  DWORD code = 0;
  // For a process that is still running, GetExitCodeProcess gives STILL_ACTIVE.
  GetExitCodeProcess(process_.get(), &code);
  return code;
}

namespace {
BOOL CALLBACK MatchReceiverList(HWND hwnd, LPARAM found) {
  // EnumChildWindows also visits nested children, so the list is found at any depth; returning
  // FALSE stops at the first match.
  if (GetDlgCtrlID(hwnd) != settings_ids::kReceiverList) return TRUE;
  *reinterpret_cast<HWND*>(found) = hwnd;
  return FALSE;
}
}  // namespace

bool KestrumProcess::Settle(unsigned timeoutMs) {
  // All of Kestrum's windows share one thread and one queue, so a token
  // posted now comes out after everything posted before it. The token is
  // item data of the settings window's receiver list, which Kestrum does not
  // use; the settings window exists, hidden, from start-up on.
  HWND settings = FindWindowOfClass("TFormx");
  HWND receivers = nullptr;
  if (settings) EnumChildWindows(settings, MatchReceiverList, reinterpret_cast<LPARAM>(&receivers));
  if (!receivers) return false;
  // The counter is static, so it is shared by all KestrumProcess objects; each call takes a new
  // value, and a token from an earlier call cannot satisfy a later wait.
  static LPARAM lastToken = 0;
  const LPARAM token = ++lastToken;
  if (!PostMessageW(receivers, CB_SETITEMDATA, 0, token)) return false;
  // SMTO_ABORTIFHUNG makes a probe fail rather than block on a hung Kestrum; the result is false
  // if the token does not read back within timeoutMs.
  return WaitUntil(
      [&] {
        DWORD_PTR data = 0;
        return SendMessageTimeoutW(receivers, CB_GETITEMDATA, 0, 0, SMTO_ABORTIFHUNG, 1000, &data) &&
               static_cast<LPARAM>(data) == token;
      },
      timeoutMs);
}

namespace {
struct WindowSearch {
  DWORD process;
  const char* className;
  const char* caption;
  HWND found;
};

// The caption test also requires visibility, while a class-only search can return a hidden window.
BOOL CALLBACK MatchWindow(HWND hwnd, LPARAM context) {
  auto* search = reinterpret_cast<WindowSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  if (owner != search->process) return TRUE;
  // One 256-character buffer serves for the class name and then the caption; longer texts are cut.
  char text[256] = {};
  if (search->className) {
    GetClassNameA(hwnd, text, sizeof text);
    if (std::string(text) != search->className) return TRUE;
  }
  if (search->caption) {
    GetWindowTextA(hwnd, text, sizeof text);
    if (std::string(text) != search->caption || !IsWindowVisible(hwnd)) return TRUE;
  }
  search->found = hwnd;
  return FALSE;
}
}  // namespace

HWND KestrumProcess::FindWindowOfClass(const char* className) {
  // Returns the first match in EnumWindows order, or null when there is none.
  WindowSearch search{id_, className, nullptr, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND KestrumProcess::WaitForWindowOfClass(const char* className, unsigned timeoutMs) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindWindowOfClass(className)) != nullptr; }, timeoutMs);
  return found;
}

HWND KestrumProcess::WaitForMessageBox(const std::string& caption, unsigned timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        // "#32770" is the system dialog class, used both by message boxes and by the common file
        // dialog.
        WindowSearch search{id_, "#32770", caption.c_str(), nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
        return (found = search.found) != nullptr;
      },
      timeoutMs);
  return found;
}

std::string KestrumProcess::MessageBoxText(HWND box) {
  char text[1024] = {};
  // A message box keeps its text in the static control with id 0xFFFF.
  GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
  return text;
}

// The wide overload compares a Unicode caption. The captureless lambda converts to a WNDENUMPROC,
// and Search refers to the caller's caption for the length of the wait.
HWND KestrumProcess::WaitForMessageBox(const std::wstring& caption, unsigned timeoutMs) {
  struct Search {
    DWORD process;
    const std::wstring& caption;
    HWND found;
  } search{id_, caption, nullptr};
  WaitUntil(
      [&] {
        EnumWindows(
            [](HWND hwnd, LPARAM context) -> BOOL {
              auto* s = reinterpret_cast<Search*>(context);
              DWORD owner = 0;
              GetWindowThreadProcessId(hwnd, &owner);
              wchar_t className[64] = {}, text[256] = {};
              GetClassNameW(hwnd, className, 64);
              GetWindowTextW(hwnd, text, 256);
              // Unlike MatchWindow, this reads the class and text of every top-level window before
              // it tests the owner.
              if (owner != s->process || std::wstring(className) != L"#32770" || text != s->caption ||
                  !IsWindowVisible(hwnd)) {
                return TRUE;
              }
              s->found = hwnd;
              return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found != nullptr;
      },
      timeoutMs);
  return search.found;
}

std::wstring KestrumProcess::MessageBoxWideText(HWND box) {
  wchar_t text[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, text, 1024);
  return text;
}

// Posted rather than sent, so the caller is not blocked while Kestrum handles it; the box may
// still be open on return.
void KestrumProcess::PressOk(HWND box) { PostMessageA(box, WM_COMMAND, IDOK, 0); }

HWND KestrumProcess::WaitForMenuWindow(unsigned timeoutMs) { return WaitForWindowOfClass("TForm1", timeoutMs); }

std::vector<MenuRowView> KestrumProcess::MenuRows() { return MenuRowsOf(FindWindowOfClass("TForm1")); }

std::vector<MenuRowView> MenuRowsOf(HWND menu) {
  std::vector<MenuRowView> rows;
  if (!menu) return rows;
  // Only direct children of the menu window are walked.
  for (HWND child = GetWindow(menu, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[64] = {};
    GetClassNameA(child, className, sizeof className);
    if (std::string(className) != "TAutoAlignLabel") continue;
    MenuRowView row;
    char text[512] = {};
    GetWindowTextA(child, text, sizeof text);
    row.Text = text;
    GetWindowRect(child, &row.Bounds);
    rows.push_back(row);
  }
  // Sorting by screen top gives the rows top to bottom; std::sort keeps no defined order for rows
  // with equal tops.
  std::sort(rows.begin(), rows.end(),
            [](const MenuRowView& a, const MenuRowView& b) { return a.Bounds.top < b.Bounds.top; });
  return rows;
}

std::vector<std::string> KestrumProcess::MenuRowTexts() {
  std::vector<std::string> texts;
  for (const MenuRowView& row : MenuRows()) texts.push_back(row.Text);
  return texts;
}

// The registered message goes to every top-level window, with the button code in wParam.
void PressButton(uint32_t code) { PostMessageA(HWND_BROADCAST, RegisterWindowMessageA(kDuMessageName), code, 0); }

bool WaitForVisible(HWND window, bool visible, unsigned timeoutMs) {
  // IsWindowVisible is false for a destroyed window, so waiting for invisibility also succeeds
  // once the window is gone.
  return WaitUntil([&] { return (IsWindowVisible(window) != FALSE) == visible; }, timeoutMs);
}

std::vector<uint32_t> ScreenPixels(const RECT& area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return {};
  const WindowDc screen(nullptr);
  const MemoryDcHandle memory(CreateCompatibleDC(screen.get()));
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes a top-down DIB.
  info.bmiHeader.biHeight = -height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  const BitmapHandle bitmap(CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) return {};
  {
    const SelectedObject selected(memory.get(), bitmap.get());
    BitBlt(memory.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);
    GdiFlush();
  }
  const auto* first = static_cast<const uint32_t*>(bits);
  std::vector<uint32_t> pixels(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
  // A 32-bit DIB pixel read as a little-endian uint32 is 0xXXRRGGBB; the mask drops the top byte.
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

int RowShowingColour(const std::vector<MenuRowView>& rows, COLORREF colour) {
  // COLORREF is 0x00BBGGRR, so the channels are reordered: RGB(255,0,0) is 0x0000FF and becomes
  // the pixel value 0xFF0000.
  const uint32_t wanted = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  for (size_t i = 0; i < rows.size(); ++i) {
    const std::vector<uint32_t> pixels = ScreenPixels(rows[i].Bounds);
    // The first row, top to bottom, with at least one exact match wins; -1 if none. The pixels
    // come from the screen, so a covered row shows whatever lies over it.
    if (std::find(pixels.begin(), pixels.end(), wanted) != pixels.end()) return static_cast<int>(i);
  }
  return -1;
}

int Eventually(const std::function<int()>& probe, int expected, unsigned timeoutMs) {
  // The first probe runs before the wait, so even with no time to wait a seen value is returned:
  // expected on success, else the last one seen.
  int seen = probe();
  WaitUntil([&] { return (seen = probe()) == expected; }, timeoutMs);
  return seen;
}

std::vector<std::string> LogLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    // Only a trailing CR is stripped. "a\r\nb\r\n" gives {"a","b"} with no empty last line, while
    // an empty line inside the text is kept.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}
