/*
 * Shows the pairing window with the address the phone should open, the open code and its
 * countdown, and the paired phones with a Remove button. Show creates the window on first use and
 * opens a fresh code each time. A one-second timer calls Refresh, which reads the book under its
 * lock and redraws. The object pointer travels through WM_NCCREATE into GWLP_USERDATA so that
 * Handle runs on it. Closing the window closes the pairing, and WM_DESTROY clears hwnd_ so the
 * next Show builds the window again.
 */
#include "plugins/phoneremote/pairing_window.h"

#include <ctime>
#include <string>

#include "plugins/phoneremote/phone_status.h"
#include "win32/code_page.h"
#include "win32/module_path.h"

namespace {
constexpr UINT_PTR kRefreshTimer = 1;

const int kModuleAnchor = 0;  // any object of this module tells which module it is
// The class registration, the top window and every child all use this same instance, so they match
// when looked up and unregistered.
HINSTANCE PluginInstance() { return ModuleContaining(&kModuleAnchor); }

// Whole seconds of GetTickCount64: the steady count that the book's code expiry is measured in.
int64_t SteadySeconds() { return static_cast<int64_t>(GetTickCount64() / 1000); }

HWND Child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style, int x, int y, int w, int h, int id,
           HFONT font) {
  // A child's control id goes in the HMENU parameter; 0 is used for labels that are never
  // addressed.
  HWND child = CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), PluginInstance(), nullptr);
  SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

std::wstring LastUseText(int64_t seconds, const PairingTexts& texts) {
  // A LastUse of 0 or less is shown as the never-used text.
  if (seconds <= 0) return texts.NeverUsed;
  const std::time_t when = static_cast<std::time_t>(seconds);
  std::tm local{};
  // If the time cannot be converted, the row shows empty parentheses.
  if (localtime_s(&local, &when) != 0) return L"";
  wchar_t text[64] = {};
  // The leading space separates the LastUsed text from the year-month-day hours:minutes stamp.
  wcsftime(text, std::size(text), L" %Y-%m-%d %H:%M", &local);
  return texts.LastUsed + text;
}
}  // namespace

PairingWindow::PairingWindow(GuardedBook& book, const PhoneServer& server) : book_(book), server_(server) {
  // A negative height asks for that character height in pixels rather than cell height.
  codeFont_.reset(CreateFontW(-72, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY,
                              FIXED_PITCH, L"Consolas"));
  addressFont_.reset(CreateFontW(-30, 0, 0, 0, FW_SEMIBOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0,
                                 CLEARTYPE_QUALITY, 0, L"Segoe UI"));
  textFont_.reset(CreateFontW(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0,
                              L"Segoe UI"));
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = Procedure;
  windowClass.hInstance = PluginInstance();
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kPairingWindowClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when a window before this one registered it
}

PairingWindow::~PairingWindow() {
  if (hwnd_) DestroyWindow(hwnd_);
  UnregisterClassW(kPairingWindowClass, PluginInstance());
}

void PairingWindow::Show(HWND owner) {
  // The window is created once, but every Show opens a new code in place of any open one, so a
  // code shown earlier stops working.
  if (!hwnd_) Create(owner);
  if (!hwnd_) return;
  NewCode();
  ShowWindow(hwnd_, SW_SHOWNORMAL);
  SetForegroundWindow(hwnd_);
}

void PairingWindow::Create(HWND owner) {
  // Texts are read only here, so a language change shows up when the window is next created.
  texts_ = ReadPairingTexts(book_.Store.SettingsRoot(), book_.Store.ProgramFolder());
  // this reaches Procedure in WM_NCCREATE, which sets hwnd_ before CreateWindowExW returns.
  hwnd_ = CreateWindowExW(WS_EX_DLGMODALFRAME, kPairingWindowClass, texts_.Caption.c_str(),
                          WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, 520, 520, owner, nullptr,
                          PluginInstance(), this);
  if (!hwnd_) return;
  const HFONT text = textFont_.get();
  Child(hwnd_, L"STATIC", texts_.OpenAddress.c_str(), SS_LEFT, 20, 14, 470, 20, 0, text);
  Child(hwnd_, L"STATIC", L"", SS_CENTER | SS_NOPREFIX, 10, 36, 490, 40, kPairingAddressId, addressFont_.get());
  Child(hwnd_, L"STATIC", texts_.TypeCode.c_str(), SS_LEFT, 20, 84, 470, 20, 0, text);
  Child(hwnd_, L"STATIC", L"", SS_CENTER | SS_NOPREFIX, 10, 106, 490, 90, kPairingCodeId, codeFont_.get());
  Child(hwnd_, L"STATIC", L"", SS_CENTER, 10, 198, 490, 20, kPairingExpiryId, text);
  Child(hwnd_, L"BUTTON", texts_.NewCode.c_str(), WS_TABSTOP | BS_PUSHBUTTON, 190, 224, 130, 30, kPairingNewCodeId,
        text);
  Child(hwnd_, L"STATIC", texts_.PairedPhones.c_str(), SS_LEFT, 20, 270, 470, 20, 0, text);
  Child(hwnd_, L"LISTBOX", L"", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 20, 292, 470,
        130, kPairingPhonesId, text);
  Child(hwnd_, L"BUTTON", texts_.Remove.c_str(), WS_TABSTOP | BS_PUSHBUTTON, 20, 430, 130, 30, kPairingRemoveId, text);
  Child(hwnd_, L"BUTTON", texts_.Close.c_str(), WS_TABSTOP | BS_DEFPUSHBUTTON, 360, 430, 130, 30, IDCANCEL, text);
  // This timer drives both the countdown and the phone list updates.
  SetTimer(hwnd_, kRefreshTimer, 1000, nullptr);
}

void PairingWindow::NewCode() {
  std::lock_guard<std::mutex> lock(book_.Lock);
  book_.Book.OpenPairing(SteadySeconds());
  // Clearing the cached text makes the next Refresh rebuild the list even when its text has not
  // changed.
  listedText_.clear();
  Refresh();
}

// Called with the book's lock held.
void PairingWindow::Refresh() {
  const int64_t now = SteadySeconds();
  const std::string code = book_.Book.OpenCode(now);
  const std::string address = server_.LocalAddress();
  SetDlgItemTextW(hwnd_, kPairingAddressId,
                  Widen(PageAddress(address.empty() ? "127.0.0.1" : address, server_.Port()), CP_UTF8).c_str());
  if (code.empty()) {
    SetDlgItemTextW(hwnd_, kPairingCodeId, L"------");
    SetDlgItemTextW(hwnd_, kPairingExpiryId, texts_.Expired.c_str());
  } else {
    // The code is shown split in two, so "123456" appears as "123 456".
    SetDlgItemTextW(hwnd_, kPairingCodeId, Widen(code.substr(0, 3) + " " + code.substr(3), CP_UTF8).c_str());
    const int64_t left = book_.Book.CodeExpiresAt() - now;
    // The code is non-empty only before it expires, so left is at least 1; 125 seconds shows as
    // "2:05".
    const std::wstring expiry = texts_.TimeLeft + L" " + std::to_wstring(left / 60) + L":" +
                                (left % 60 < 10 ? L"0" : L"") + std::to_wstring(left % 60);
    SetDlgItemTextW(hwnd_, kPairingExpiryId, expiry.c_str());
  }
  std::wstring listed;
  std::vector<std::wstring> lines;
  std::vector<uint32_t> ids;
  for (const PairedPhone& phone : book_.Book.Phones()) {
    lines.push_back(Widen(phone.Name, CP_UTF8) + L"  (" + LastUseText(phone.LastUse, texts_) + L")");
    ids.push_back(phone.Id);
    listed += lines.back() + L"\n";
  }
  // The list is rebuilt only when its text changes, so the selection and scroll position survive
  // each tick.
  if (listed == listedText_) return;
  listedText_ = listed;
  // listedIds_ matches the list rows in order, so a selected row index gives the phone's id.
  listedIds_ = ids;
  HWND list = GetDlgItem(hwnd_, kPairingPhonesId);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const std::wstring& line : lines) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
}

void PairingWindow::RemoveSelected() {
  const LRESULT selected = SendDlgItemMessageW(hwnd_, kPairingPhonesId, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives LB_ERR, which is negative, when nothing is selected.
  if (selected < 0 || static_cast<size_t>(selected) >= listedIds_.size()) return;
  std::lock_guard<std::mutex> lock(book_.Lock);
  // The book is saved only when a phone was really removed.
  if (book_.Book.Remove(listedIds_[static_cast<size_t>(selected)])) book_.Save();
  Refresh();
}

void PairingWindow::Closed() {
  {
    // The pairing is closed under the lock before the window goes, so the shown code cannot be
    // used after the window is dismissed.
    std::lock_guard<std::mutex> lock(book_.Lock);
    book_.Book.ClosePairing();
  }
  DestroyWindow(hwnd_);
}

LRESULT CALLBACK PairingWindow::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is among the first messages a window gets; messages before it find no pointer and
  // go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<PairingWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<PairingWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!self) return DefWindowProcW(hwnd, message, wParam, lParam);
  return self->Handle(message, wParam, lParam);
}

LRESULT PairingWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER: {
      std::lock_guard<std::mutex> lock(book_.Lock);
      Refresh();
      return 0;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kPairingNewCodeId:
          NewCode();
          return 0;
        case kPairingRemoveId:
          RemoveSelected();
          return 0;
        case IDCANCEL:
          Closed();
          return 0;
      }
      break;
    // The title bar's close button ends the pairing the same way as the Close button.
    case WM_CLOSE:
      Closed();
      return 0;
    case WM_DESTROY: {
      KillTimer(hwnd_, kRefreshTimer);
      // After this, messages to the dying window go to DefWindowProcW, and the null hwnd_ makes
      // the next Show create the window again.
      SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
      hwnd_ = nullptr;
      return 0;
    }
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}
