/*
 * Builds the hidden settings window and runs start-up from its constructor. It lists the plug-ins
 * found under the program's Drivers folder in a drop-down and selects the one stored in the global
 * preferences. It then creates the menu window Form1 and activates the plug-in. Changing the
 * selection swaps plug-ins with polling stopped, and an end-of-session query closes Form1,
 * deferred until start-up has finished.
 */
#include "settings/settings_window.h"

#include "common/text.h"
#include "host/app_state.h"
#include "host/builtin_texts.h"
#include "host/menu_messages.h"
#include "settings/config_files.h"

namespace {

// HandleMessage tells WM_COMMAND sources apart by these ids in LOWORD(wParam).
constexpr int kComboBox7Id = 107;
constexpr int kCloseButtonId = 2;
constexpr char kCurrentDriverSection[] = "Current Driver";
constexpr char kCurrentDriverKey[] = "Current Driver";

// Keeps the text up to and including the last backslash, so "C:\Kestrum\Kestrum.exe" gives
// "C:\Kestrum\" and AppDir() + "Drivers\\" joins without a separator.
std::string ProgramFolder() {
  char path[MAX_PATH * 2] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  std::string folder(path, length);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

}  // namespace

TFormx::TFormx() : TWindow("Formx", TControlKind::Form, nullptr) {
  CreateWindowOfClass("TFormx", 0, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                      CW_USEDEFAULT, CW_USEDEFAULT, 480, 360, GetSysColorBrush(COLOR_BTNFACE));
  SetCaption("Kestrum");
  RunGuarded([this] { FormCreate(); });
}

TFormx::~TFormx() {
  // FormDestroy, in this order: the menu window (and with it the poll timer
  // and the icon), then the plug-in host, which unloads the plug-in.
  Form1.reset();
  CurrentDriver.reset();
}

void TFormx::FormCreate() {
  // Set first, so only the no-plug-in path below clears it.
  StartupOk = true;
  SetAppDir(ProgramFolder());

  ComboBox7 = std::make_unique<TControl>("ComboBox7", TControlKind::ComboBox, this);
  ComboBox7->CreateSystemControl("COMBOBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                                 16, 16, 300, 200, kComboBox7Id);
  CloseButton = std::make_unique<TControl>("CloseButton", TControlKind::Button, this);
  CloseButton->CreateSystemControl("BUTTON", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 360, 290, 90, 26,
                                   kCloseButtonId);
  CloseButton->SetCaption("Cl&ose");

  CurrentDriver = std::make_unique<TCurrentDriver>(AppDir() + "Drivers\\");
  if (!FillDriverList()) {
    // Shown before any language is applied: always the built-in texts.
    MessageBoxA(nullptr, FormatOneArg(kNoPluginsFormat, kNoPluginsFolder).c_str(), kAttentionCaption, MB_OK);
    // Form1 is never created on this path.
    StartupOk = false;
    return;
  }
  SelectConfiguredDriver();
  DuMenuPath() = MenuPathFor(SelectedDriverName());
  // Form1 keeps a reference to CurrentDriver; the destructor resets Form1 first, so CurrentDriver
  // outlives it.
  Form1 = std::make_unique<TForm1>(
      *CurrentDriver, TForm1::Settings{[this] { ShowSettings(); },
                                       [this] { return IsWindowEnabled(Handle()) != FALSE; }});
  ChangeDriver();
  // A query arriving after this line closes Form1 itself; one that came earlier is answered here
  // by a posted WM_CLOSE, handled after FormCreate returns.
  startupDone_ = true;
  if (endRequested_) PostMessageA(Form1->Handle(), WM_CLOSE, 0, 0);
}

bool TFormx::FillDriverList() {
  if (CurrentDriver->DriverNames().empty()) return false;
  for (const std::string& name : CurrentDriver->DriverNames()) {
    SendMessageA(ComboBox7->Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    // Usually fails because the folder exists already.
    CreateDirectoryA((AppDir() + "Drivers\\" + name).c_str(), nullptr);
  }
  return true;
}

void TFormx::SelectConfiguredDriver() {
  // The first case-insensitive match wins; with no match, the first plug-in is selected.
  const std::string stored = ReadIniString(kGlobalPreferencesFile, kCurrentDriverSection, kCurrentDriverKey, "");
  const auto& names = CurrentDriver->DriverNames();
  size_t selected = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (EqualsIgnoreCase(names[i], stored)) {
      selected = i;
      break;
    }
  }
  // Selecting from code sends no change notification.
  SendMessageA(ComboBox7->Handle(), CB_SETCURSEL, selected, 0);
}

std::string TFormx::SelectedDriverName() const {
  const LRESULT index = SendMessageA(ComboBox7->Handle(), CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL gives -1 with no selection. Items were appended in DriverNames order, so the
  // index maps straight into it.
  if (index < 0) return {};
  return CurrentDriver->DriverNames()[static_cast<size_t>(index)];
}

void TFormx::ChangeDriver() {
  // No poll may reach a plug-in while it is swapped.
  Form1->SetPolling(false);
  const LRESULT index = SendMessageA(ComboBox7->Handle(), CB_GETCURSEL, 0, 0);
  const std::string name = SelectedDriverName();
  // A failed activation only warns; the name is still stored and the menu rebuilt.
  if (!CurrentDriver->ActivateDriver(static_cast<size_t>(index < 0 ? 0 : index))) {
    MessageBoxA(nullptr, FormatOneArg(kDriverNotLoadedFormat, name).c_str(), BuiltinTexts().strAttention.c_str(),
                MB_OK | MB_ICONWARNING);
  }
  WriteIniString(kGlobalPreferencesFile, kCurrentDriverSection, kCurrentDriverKey, name);
  DuMenuPath() = MenuPathFor(name);
  // SendMessageA returns only after the rebuild, so polling restarts on the new menu.
  SendMessageA(Form1->Handle(), UM_REBUILDMENU, 0, 0);
  Form1->SetPolling(true);
}

void TFormx::ComboBox7Change() { ChangeDriver(); }

void TFormx::ShowSettings() {
  ShowWindow(Handle(), SW_SHOW);
  SetForegroundWindow(Handle());
}

LRESULT TFormx::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == kComboBox7Id && HIWORD(wParam) == CBN_SELCHANGE) ComboBox7Change();
      // Closing, like WM_CLOSE below, only hides the window.
      if (LOWORD(wParam) == kCloseButtonId) ShowWindow(Handle(), SW_HIDE);
      return 0;
    case WM_CLOSE:
      ShowWindow(Handle(), SW_HIDE);
      return 0;
    case WM_QUERYENDSESSION:
      // Log-off or shutdown: agree at once and end without asking anything.
      // The query can arrive during start-up, while a call into the tray
      // dispatches sent messages: then the end comes once start-up is done.
      endRequested_ = true;
      // SendMessageA closes Form1 before TRUE is returned to the session query.
      if (startupDone_) SendMessageA(Form1->Handle(), WM_CLOSE, 0, 0);
      return TRUE;
    case WM_ENDSESSION:
      return 0;
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
