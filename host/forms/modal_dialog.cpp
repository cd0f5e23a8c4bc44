#include "host/forms/modal_dialog.h"

#include "host/base/application.h"
#include "host/forms/dpi.h"
#include "host/forms/fonts.h"

namespace {

constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kModalExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

void MoveWhereSuggested(HWND window, LPARAM suggestedRect) {
  const auto* suggested = reinterpret_cast<const RECT*>(suggestedRect);
  SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Owned by owner, centred over it (over the screen when owner is hidden),
// shown in front while the scope lasts.
class ShownOverOwner {
 public:
  ShownOverOwner(HWND dialog, HWND owner) : dialog_(dialog), ownerDisabled_(owner) {
    SetWindowLongPtrW(dialog, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    RECT frame, over;
    GetWindowRect(dialog, &frame);
    if (!owner || !IsWindowVisible(owner) || !GetWindowRect(owner, &over)) {
      over = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    }
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(dialog, HWND_TOP, over.left + (over.right - over.left - width) / 2,
                 over.top + (over.bottom - over.top - height) / 2, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(dialog);
  }
  ~ShownOverOwner() {
    ownerDisabled_.Restore();
    ShowWindow(dialog_, SW_HIDE);
  }
  ShownOverOwner(const ShownOverOwner&) = delete;
  ShownOverOwner& operator=(const ShownOverOwner&) = delete;

 private:
  HWND dialog_;
  OwnerDisabled ownerDisabled_;
};

}  // namespace

OwnerDisabled::OwnerDisabled(HWND owner) : owner_(owner) {
  if (owner_) EnableWindow(owner_, FALSE);
}

void OwnerDisabled::Restore() {
  if (owner_) EnableWindow(owner_, TRUE);
  owner_ = nullptr;
}

ModalDialog::ModalDialog(std::string name, const wchar_t* className, int width96, int height96)
    : Window(std::move(name), ControlKind::Form, nullptr), width96_(width96), height96_(height96) {
  CreateWindowOfClass(className, kModalExStyle, kModalStyle, CW_USEDEFAULT, CW_USEDEFAULT, 0, 0,
                      GetSysColorBrush(COLOR_BTNFACE));
}

ModalDialog::~ModalDialog() = default;

void ModalDialog::ApplyDpi(UINT dpi) {
  RECT frame{0, 0, ScaleForDpi(width96_, dpi), ScaleForDpi(height96_, dpi)};
  AdjustFrameForDpi(frame, kModalStyle, kModalExStyle, dpi);
  SetWindowPos(Handle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The controls take the new font before the old one goes.
  FontHandle font(MakeDialogFont(dpi, FW_NORMAL));
  LayOut(dpi, font.get());
  DpiApplied(dpi);
  font_ = std::move(font);
}

bool ModalDialog::ShowModal(HWND owner) {
  const ShownOverOwner shown(Handle(), owner);
  FocusFirstControl();
  result_ = Result::Open;
  // The program's own loop, so the remote-message hook still sees every
  // message while the dialog is open.
  MSG msg;
  while (result_ == Result::Open) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {
      PostQuitMessage(got == 0 ? static_cast<int>(msg.wParam) : 1);  // the program is ending
      result_ = Result::Cancel;
      break;
    }
    Application::Instance().HandleMessage(msg, Handle());
  }
  return result_ == Result::Ok;
}

void ModalDialog::ControlCommand(WORD, WORD) {}

void ModalDialog::DpiApplied(UINT) {}

LRESULT ModalDialog::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DPICHANGED:
      // Moved to a monitor of another DPI, or the scaling changed: the same
      // dialog at the new DPI, where Windows suggests.
      ApplyDpi(HIWORD(wParam));
      MoveWhereSuggested(Handle(), lParam);
      return 0;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          OkClick();
          return 0;
        case IDCANCEL:
          result_ = Result::Cancel;
          return 0;
        default:
          ControlCommand(LOWORD(wParam), HIWORD(wParam));
          return 0;
      }
    case WM_CLOSE:
      result_ = Result::Cancel;  // the title bar's close box counts as Cancel
      return 0;
    case DM_GETDEFID:
      // Enter in a field presses OK: IsDialogMessage asks us which button.
      return MAKELRESULT(IDOK, DC_HASDEFID);
    default:
      return DefaultHandling(message, wParam, lParam);
  }
}
