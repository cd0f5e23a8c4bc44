// Looks at a Kestrum that runs from an installation folder, for the installer
// test: its menu window, its tray icon, and where it loaded the card library
// from (the Vexlo plug-in looks first in the Drivers\ folder of the folder
// that the registry value Install_Dir names).
//   installed_kestrum_probe <installation folder> check [card library path]
//       exit 0: menu window, tray icon, and the card library loaded from the
//       given path (default <installation folder>\Drivers\VexloRC_API.dll)
//   installed_kestrum_probe <installation folder> close
//       asks it to close, and waits until it has ended in order (exit code
//       0; under Wine a crash ends the process too)
//   installed_kestrum_probe <installation folder> close-if-running
//       the same without waiting for it to show up
//   installed_kestrum_probe desktop
//       exit 0 when this process can make a top-level window: the prefix's
//       desktop is up
//   installed_kestrum_probe <installation folder> use-settings <receiver>
//       changes its settings as a user would, through the settings window:
//       adds the entry "Notepad" and renames it "Notepad HD", picks the
//       active row colour Red, the language Russian (listed by its Russian name), and the receiver
// Every wait is bounded; each failed check prints one line.
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/menu/menu_messages.h"
#include "host/settings_ui/settings_ids.h"
#include "host/tests/support/window_driver.h"
#include "testsupport/tray_probe.h"
#include "win32/handles.h"

namespace {

constexpr DWORD kWaitMs = 20000;

std::string ImageOf(DWORD process) {
  KernelHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
  if (!handle) return "";
  char path[MAX_PATH];
  DWORD size = MAX_PATH;
  if (!QueryFullProcessImageNameA(handle.get(), 0, path, &size)) return "";
  return std::string(path, size);
}

struct Search {
  std::string image;
  HWND found = nullptr;
  DWORD process = 0;
};

BOOL CALLBACK MatchMenuWindow(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<Search*>(param);
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  if (lstrcmpA(name, "TForm1") != 0) return TRUE;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (lstrcmpiA(ImageOf(process).c_str(), search.image.c_str()) != 0) return TRUE;
  search.found = window;
  search.process = process;
  return FALSE;
}

// The menu window of the Kestrum that runs <folder>\Kestrum.exe.
Search FindKestrum(const std::string& folder, DWORD waitMs) {
  Search search;
  search.image = folder + "\\Kestrum.exe";
  const DWORD start = GetTickCount();
  for (;;) {
    EnumWindows(MatchMenuWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found || GetTickCount() - start >= waitMs) break;
    Sleep(100);
  }
  return search;
}

bool HasModule(DWORD process, const std::string& path) {
  KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process));
  if (!snapshot) return false;
  MODULEENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Module32First(snapshot.get(), &entry); more; more = Module32Next(snapshot.get(), &entry)) {
    if (lstrcmpiA(entry.szExePath, path.c_str()) == 0) return true;
  }
  return false;
}

template <typename Done>
bool WaitUntil(Done done, DWORD timeoutMs = kWaitMs) {
  const DWORD start = GetTickCount();
  while (!done()) {
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(50);
  }
  return true;
}

HWND VisibleWindowOf(DWORD process, const char* className) {
  struct Find {
    DWORD process;
    const char* className;
    HWND found;
  } find{process, className, nullptr};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto& f = *reinterpret_cast<Find*>(param);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != f.process || lstrcmpA(name, f.className) != 0 || !IsWindowVisible(window)) return TRUE;
        f.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.found;
}

int IndexOf(HWND combo, const std::wstring& text) {
  const std::vector<std::wstring> items = ComboItems(combo);
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i] == text) return static_cast<int>(i);
  }
  return -1;
}

// All of Kestrum's windows share one thread and queue: a token posted now
// comes out after everything posted before it (item data of the receiver
// list, which Kestrum does not use).
bool Settle(HWND settings) {
  static LPARAM token = 0;
  HWND receivers = ControlById(settings, settings_ids::kReceiverList);
  const LPARAM mine = ++token;
  PostMessageW(receivers, CB_SETITEMDATA, 0, mine);
  return WaitUntil([&] { return SendMessageW(receivers, CB_GETITEMDATA, 0, 0) == mine; });
}

// The entry dialog opened by button, its name (and path) typed, confirmed.
bool RunEntryDialog(HWND settings, DWORD process, int button, const wchar_t* name, const wchar_t* path) {
  Click(ControlById(settings, button));
  HWND dialog = nullptr;
  if (!WaitUntil([&] { return (dialog = VisibleWindowOf(process, "TFormn")) != nullptr; })) return false;
  Retype(ControlById(dialog, settings_ids::kNameField), name);
  if (path) Retype(ControlById(dialog, settings_ids::kPathField), path);
  PressKey(ControlById(dialog, settings_ids::kPathField), VK_RETURN);
  return WaitUntil([&] { return !IsWindowVisible(dialog); }) && Settle(settings);
}

int UseSettings(const Search& kestrum, const std::wstring& receiver) {
  using namespace settings_ids;
  PostMessageW(kestrum.found, UM_TRAYNOTIFY, 0, WM_LBUTTONDOWN);
  HWND settings = nullptr;
  if (!WaitUntil([&] { return (settings = VisibleWindowOf(kestrum.process, "TFormx")) != nullptr; })) {
    std::printf("the settings window did not open\n");
    return 1;
  }
  HWND pages = ControlById(settings, kPageControl);
  SelectTab(pages, 0);
  if (!Settle(settings) ||
      !RunEntryDialog(settings, kestrum.process, kAddButton, L"Notepad", L"C:\\windows\\notepad.exe") ||
      !RunEntryDialog(settings, kestrum.process, kEditButton, L"Notepad HD", nullptr)) {
    std::printf("adding and editing an entry failed\n");
    return 1;
  }
  SelectTab(pages, 1);
  PickComboItem(ControlById(settings, kActiveBox), IndexOf(ControlById(settings, kActiveBox), L"Red"));
  SelectTab(pages, 2);
  PickComboItem(ControlById(settings, kLanguageList),
                IndexOf(ControlById(settings, kLanguageList), L"\u0420\u0443\u0441\u0441\u043a\u0438\u0439"));
  Settle(settings);
  const int index = IndexOf(ControlById(settings, kReceiverList), receiver);
  if (index < 0) {
    std::printf("no receiver of that name\n");
    return 1;
  }
  PickComboItem(ControlById(settings, kReceiverList), index);
  return Settle(settings) ? 0 : 1;
}

}  // namespace

// Wine's first top-level window in a prefix starts its desktop process; a
// process that asked before the desktop was ready stays without a display
// driver, so this is asked in a process of its own, again until it works.
int DesktopReady() {
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  if (!window) return 1;
  DestroyWindow(window);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "desktop") return DesktopReady();
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: installed_kestrum_probe desktop | <installation folder> check [card library]|close|"
                 "close-if-running|use-settings <receiver>\n");
    return 2;
  }
  const std::string folder = argv[1];
  const std::string action = argv[2];
  const bool ifRunning = action == "close-if-running";
  const Search kestrum = FindKestrum(folder, ifRunning ? 0 : kWaitMs);
  if (!kestrum.found && ifRunning) return 0;
  if (!kestrum.found) {
    std::printf("no menu window of %s\\Kestrum.exe\n", folder.c_str());
    return 1;
  }
  if (action == "use-settings" && argc == 4) {
    const std::string receiver = argv[3];
    return UseSettings(kestrum, std::wstring(receiver.begin(), receiver.end()));
  }
  if (action == "close" || ifRunning) {
    KernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, kestrum.process));
    PostMessageA(kestrum.found, WM_CLOSE, 0, 0);
    if (process && WaitForSingleObject(process.get(), kWaitMs) != WAIT_OBJECT_0) {
      std::printf("Kestrum did not end after WM_CLOSE\n");
      return 1;
    }
    DWORD code = 0;
    if (process && GetExitCodeProcess(process.get(), &code) && code != 0) {
      std::printf("Kestrum ended with exit code 0x%lx after WM_CLOSE\n", static_cast<unsigned long>(code));
      return 1;
    }
    return 0;
  }

  int failures = 0;
  // The icon comes once the window exists, and again when the notification
  // area (a fresh prefix starts it on demand) announces itself.
  const DWORD trayStart = GetTickCount();
  bool tray = false;
  while (!(tray = TrayIconExists(kestrum.found)) && GetTickCount() - trayStart < kWaitMs) Sleep(200);
  if (!tray) {
    std::printf("no tray icon\n");
    ++failures;
  }
  // The plug-in loads the library while Kestrum starts; give it the same bound.
  const std::string library = argc == 4 ? argv[3] : folder + "\\Drivers\\VexloRC_API.dll";
  const DWORD start = GetTickCount();
  bool loaded = false;
  while (!(loaded = HasModule(kestrum.process, library)) && GetTickCount() - start < kWaitMs) Sleep(200);
  if (!loaded) {
    std::printf("%s is not loaded in Kestrum\n", library.c_str());
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}
