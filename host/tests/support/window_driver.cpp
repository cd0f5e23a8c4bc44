/*
 * Works another process's windows from the test. Controls are found by id, or by a name stored as
 * a window property. Input is posted as window messages, while texts and ticks are read back with
 * sent messages that wait for the answer. Where a message carries a pointer the control must fill,
 * as the list-view text requests do, RemoteBuffer places the structure and its text in the
 * control's own process. A process's current folder and command line are read from its parameters
 * block.
 */
#include "host/tests/support/window_driver.h"

#include <commctrl.h>
#include <winternl.h>

#include <cstdlib>
#include <functional>

namespace {

LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }

std::string ControlName(HWND hwnd) {
  // The name is a global atom whose value is kept as the property, so the test's process can look
  // it up; no property or an unknown atom gives an empty name.
  const auto atom = static_cast<ATOM>(reinterpret_cast<UINT_PTR>(GetPropW(hwnd, L"KestrumControlName")));
  char name[256] = {};
  if (!atom || !GlobalGetAtomNameA(atom, name, sizeof name)) return {};
  return name;
}
}  // namespace

HWND FirstDescendant(HWND window, const std::function<bool(HWND)>& matches) {
  struct Search {
    const std::function<bool(HWND)>& matches;
    HWND found;
  } search{matches, nullptr};
  // The search state goes through the LPARAM because the callback, a lambda without captures,
  // becomes a plain function. Returning FALSE stops at the first match, and found stays null when
  // nothing matches.
  EnumChildWindows(
      window,
      [](HWND hwnd, LPARAM context) -> BOOL {
        auto* s = reinterpret_cast<Search*>(context);
        if (!s->matches(hwnd)) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND ControlByName(HWND window, const std::string& name) {
  // The window itself is tried first, since FirstDescendant only visits windows below it.
  if (ControlName(window) == name) return window;
  return FirstDescendant(window, [&](HWND hwnd) { return ControlName(hwnd) == name; });
}

HWND ControlById(HWND window, int id) {
  return FirstDescendant(window, [&](HWND hwnd) { return GetDlgCtrlID(hwnd) == id; });
}

std::wstring WindowText(HWND window) {
  wchar_t text[2048] = {};
  // WM_GETTEXT is carried between processes; GetWindowText would not ask.
  SendMessageW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text));
  return text;
}

void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

void ClickAt(HWND window, int x, int y) {
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  PostMessageW(window, WM_LBUTTONUP, 0, Point(x, y));
}

void Type(HWND window, const std::wstring& text) {
  for (wchar_t c : text) PostMessageW(window, WM_CHAR, c, 1);
}

void Retype(HWND edit, const std::wstring& text) {
  // The selection is sent rather than posted, so it is in place before the posted clear and
  // characters, which the edit then handles in order.
  SendMessageW(edit, EM_SETSEL, 0, -1);
  PostMessageW(edit, WM_CLEAR, 0, 0);
  Type(edit, text);
}

void PressKey(HWND window, UINT virtualKey) {
  PostMessageW(window, WM_KEYDOWN, virtualKey, 1);
  // 0xC0000001 gives a repeat count of 1 with the previous-state and transition bits set, as for a
  // key being released.
  PostMessageW(window, WM_KEYUP, virtualKey, 0xC0000001);
}

std::vector<std::wstring> ListBoxLines(HWND list) {
  std::vector<std::wstring> lines;
  const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[1024] = {};
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    lines.emplace_back(text);
  }
  return lines;
}

LRESULT ListBoxItemData(HWND list, int index) { return SendMessageW(list, LB_GETITEMDATA, index, 0); }

namespace {
int LineCentre(HWND list, int index) {
  const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  const auto top = static_cast<int>(SendMessageW(list, LB_GETTOPINDEX, 0, 0));
  return (index - top) * height + height / 2;
}
}  // namespace

// Both click at the line's vertical centre and differ only in the distance from the left edge, 6
// or 60 pixels.
void ClickCheckBoxOf(HWND list, int index) { ClickAt(list, 6, LineCentre(list, index)); }

void ClickLine(HWND list, int index) { ClickAt(list, 60, LineCentre(list, index)); }

namespace {
// Memory in the process of window, for the pointers of its messages.
class RemoteBuffer {
 public:
  // When the process cannot be opened or the memory not reserved, address_ stays null and every
  // Write and Read returns false.
  RemoteBuffer(HWND window, size_t size) : size_(size) {
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process_) address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  }
  ~RemoteBuffer() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
  }
  RemoteBuffer(const RemoteBuffer&) = delete;
  RemoteBuffer& operator=(const RemoteBuffer&) = delete;

  char* Address() const { return static_cast<char*>(address_); }
  bool Write(size_t offset, const void* bytes, size_t size) const {
    SIZE_T done = 0;
    return address_ && offset + size <= size_ && WriteProcessMemory(process_, Address() + offset, bytes, size, &done) &&
           done == size;
  }
  bool Read(size_t offset, void* bytes, size_t size) const {
    SIZE_T done = 0;
    return address_ && offset + size <= size_ && ReadProcessMemory(process_, Address() + offset, bytes, size, &done) &&
           done == size;
  }

 private:
  HANDLE process_ = nullptr;
  void* address_ = nullptr;
  size_t size_;
};
}  // namespace

std::vector<std::wstring> ListViewColumn(HWND list, int column) {
  constexpr int kChars = 1024;
  // One remote block holds the LVITEMW at offset 0 and its text buffer right after it, and pszText
  // points at that buffer in the list's process.
  RemoteBuffer remote(list, sizeof(LVITEMW) + kChars * sizeof(wchar_t));
  std::vector<std::wstring> texts;
  const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = reinterpret_cast<wchar_t*>(remote.Address() + sizeof(LVITEMW));
    item.cchTextMax = kChars;
    wchar_t text[kChars] = {};
    // A zeroed text is written before each request, so a line the list leaves unfilled reads as
    // empty; any failed transfer drops all lines read so far.
    if (!remote.Write(0, &item, sizeof item) || !remote.Write(sizeof item, text, sizeof text)) return {};
    SendMessageW(list, LVM_GETITEMTEXTW, i, reinterpret_cast<LPARAM>(remote.Address()));
    if (!remote.Read(sizeof item, text, sizeof text)) return {};
    // The last character is forced to end the text even when the list filled the whole buffer.
    text[kChars - 1] = L'\0';
    texts.emplace_back(text);
  }
  return texts;
}

std::vector<bool> ListViewTicks(HWND list) {
  std::vector<bool> ticks;
  const auto count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // The tick is the state image: 1 unticked, 2 ticked.
    const auto state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, i, LVIS_STATEIMAGEMASK));
    // The state image index sits in bits 12 to 15: a state of 0x2000 gives 2, a tick.
    ticks.push_back((state & LVIS_STATEIMAGEMASK) >> 12 == 2);
  }
  return ticks;
}

void PickComboItem(HWND combo, int index) {
  SendMessageW(combo, CB_SETCURSEL, index, 0);
  // CB_SETCURSEL does not notify the owner, so the change is posted to the parent as a user's pick
  // would send it.
  PostMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

std::vector<std::wstring> ComboItems(HWND combo) {
  std::vector<std::wstring> items;
  const auto count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    wchar_t text[1024] = {};
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.emplace_back(text);
  }
  return items;
}

void SelectTab(HWND tabControl, int index) {
  // The arrow keys move a focused tab control's selection one tab at a
  // time, and it tells its owner each time, as a click would.
  const auto current = static_cast<int>(SendMessageW(tabControl, TCM_GETCURSEL, 0, 0));
  const UINT key = index < current ? VK_LEFT : VK_RIGHT;
  // From tab 3 to tab 1 this posts two Left presses; nothing is posted when the tab is already
  // selected.
  for (int i = 0; i < std::abs(index - current); ++i) PressKey(tabControl, key);
}

void FocusControl(HWND control) {
  const DWORD thread = GetWindowThreadProcessId(control, nullptr);
  // Sharing input with the control's thread lets SetFocus reach a window of another thread; the
  // link is undone right after.
  AttachThreadInput(GetCurrentThreadId(), thread, TRUE);
  SetForegroundWindow(GetAncestor(control, GA_ROOT));
  SetFocus(control);
  AttachThreadInput(GetCurrentThreadId(), thread, FALSE);
}

void TakeForeground() {
  // The small tool window is made once per test process and reused by every later call.
  static HWND front = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"KestrumTestFront";
    RegisterClassW(&windowClass);
    return CreateWindowExW(WS_EX_TOOLWINDOW, L"KestrumTestFront", L"", WS_POPUP | WS_VISIBLE, 0, 0, 8, 8, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
  }();
  SetForegroundWindow(front);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

namespace {
// The start of the process parameters block, up to the command line.
struct ProcessParametersHead {
  // The struct is filled by copying raw bytes from the other process, so these fields must keep
  // this order and these types; only CurrentDirectoryPath and CommandLine are read.
  ULONG MaximumLength;
  ULONG Length;
  ULONG Flags;
  ULONG DebugFlags;
  HANDLE ConsoleHandle;
  ULONG ConsoleFlags;
  HANDLE StandardInput;
  HANDLE StandardOutput;
  HANDLE StandardError;
  UNICODE_STRING CurrentDirectoryPath;
  HANDLE CurrentDirectoryHandle;
  UNICODE_STRING DllPath;
  UNICODE_STRING ImagePathName;
  UNICODE_STRING CommandLine;
};

// One text of another process's parameters block.
std::wstring ProcessParameterText(HANDLE process, UNICODE_STRING ProcessParametersHead::*text) {
  PROCESS_BASIC_INFORMATION basic{};
  // Each step reads the next link from the other process: the PEB's address, the PEB, the
  // parameters head, then the chosen string. Any failure gives an empty text.
  if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return {};
  PEB peb{};
  SIZE_T read = 0;
  if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, &read)) return {};
  ProcessParametersHead parameters{};
  if (!ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, &read)) return {};
  const UNICODE_STRING& wanted = parameters.*text;
  // Length counts bytes, not characters, so 20 bytes make a 10-character text.
  std::wstring value(wanted.Length / sizeof(wchar_t), L'\0');
  if (!ReadProcessMemory(process, wanted.Buffer, value.data(), wanted.Length, &read)) return {};
  return value;
}
}  // namespace

std::wstring CurrentFolderOf(HANDLE process) {
  return ProcessParameterText(process, &ProcessParametersHead::CurrentDirectoryPath);
}

std::wstring CommandLineOf(HANDLE process) {
  return ProcessParameterText(process, &ProcessParametersHead::CommandLine);
}
