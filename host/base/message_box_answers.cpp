#include "host/base/message_box_answers.h"

#include <algorithm>
#include <vector>

#include "host/base/application.h"
#include "win32/handles.h"

namespace {

bool HasClass(HWND window, const wchar_t* name) {
  wchar_t found[16] = {};
  return GetClassNameW(window, found, 16) > 0 && lstrcmpiW(found, name) == 0;
}

bool IsUsableButton(HWND box, HWND button) {
  return button && GetParent(button) == box && HasClass(button, L"Button") && IsWindowVisible(button) &&
         IsWindowEnabled(button);
}

std::vector<HWND> ButtonsOf(HWND box) {
  std::vector<HWND> buttons;
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (IsUsableButton(box, child)) buttons.push_back(child);
  }
  return buttons;
}

// A message box is a dialog of buttons and texts (an icon is a static too);
// a file dialog or a property sheet of the same class has other controls.
bool IsOpenMessageBox(HWND window) {
  if (!window || !HasClass(window, L"#32770") || !IsWindowVisible(window) || !IsWindowEnabled(window)) return false;
  bool anyButton = false;
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (HasClass(child, L"Button")) {
      anyButton = true;
    } else if (!HasClass(child, L"Static")) {
      return false;
    }
  }
  return anyButton;
}

BOOL CALLBACK FindOpenMessageBox(HWND window, LPARAM found) {
  if (!IsOpenMessageBox(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND DefaultButton(HWND box) {
  const LRESULT answer = SendMessageW(box, DM_GETDEFID, 0, 0);
  if (HIWORD(answer) != DC_HASDEFID) return nullptr;
  HWND button = GetDlgItem(box, LOWORD(answer));
  return IsUsableButton(box, button) ? button : nullptr;
}

HWND DismissButton(HWND box) {
  HWND cancel = GetDlgItem(box, IDCANCEL);
  if (IsUsableButton(box, cancel)) return cancel;
  const std::vector<HWND> buttons = ButtonsOf(box);
  return buttons.size() == 1 ? buttons.front() : nullptr;
}

void Press(HWND box, HWND button) {
  if (!button) return;
  // A button of a dialog that is not the active window may ignore BM_CLICK.
  if (GetActiveWindow() != box) SetActiveWindow(box);
  SendMessageW(button, BM_CLICK, 0, 0);
  // A box that took the click has ended (EndDialog hides it at once). BM_CLICK
  // goes through the button's mouse handling, which a system may still
  // refuse; the notification the button would have sent does the same.
  if (IsWindow(box) && IsWindowVisible(box)) {
    SendMessageW(box, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED), reinterpret_cast<LPARAM>(button));
  }
}

// The live registrations, oldest first, and the one hook they share: every
// registration's own hook would hand each message to all of them once more.
std::vector<WhileMessageBoxOpen*>& Registrations() {
  static std::vector<WhileMessageBoxOpen*> registrations;
  return registrations;
}
HookHandle g_messageTakenHook;

}  // namespace

HWND OpenMessageBox() {
  HWND active = GetActiveWindow();
  if (IsOpenMessageBox(active)) return active;
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindOpenMessageBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

bool AnswerMessageBox(HWND box, BoxAnswer answer) {
  if (!IsOpenMessageBox(box)) return false;
  switch (answer) {
    case BoxAnswer::PressFocused:
      if (HWND focused = FocusedButtonOf(box)) {
        Press(box, focused);
        break;
      }
      return AnswerMessageBox(box, BoxAnswer::Default);
    case BoxAnswer::FocusPrevious:
      SendMessageW(box, WM_NEXTDLGCTL, TRUE, FALSE);
      break;
    case BoxAnswer::FocusNext:
      SendMessageW(box, WM_NEXTDLGCTL, FALSE, FALSE);
      break;
    case BoxAnswer::Dismiss:
      Press(box, DismissButton(box));
      break;
    case BoxAnswer::Default: {
      HWND button = DefaultButton(box);
      Press(box, button ? button : DismissButton(box));
      break;
    }
  }
  return true;
}

HWND FocusedButtonOf(HWND box) {
  HWND focus = GetFocus();
  return IsUsableButton(box, focus) ? focus : nullptr;
}

bool PressBoxButton(HWND box, HWND button) {
  if (!IsOpenMessageBox(box) || !IsUsableButton(box, button)) return false;
  Press(box, button);
  return true;
}

WhileMessageBoxOpen::WhileMessageBoxOpen(UINT message, Handler handler)
    : message_(message), handler_(std::move(handler)) {
  if (Registrations().empty()) {
    g_messageTakenHook.reset(SetWindowsHookExW(WH_GETMESSAGE, MessageTaken, nullptr, GetCurrentThreadId()));
  }
  Registrations().push_back(this);
}

WhileMessageBoxOpen::~WhileMessageBoxOpen() {
  auto& registrations = Registrations();
  registrations.erase(std::remove(registrations.begin(), registrations.end(), this), registrations.end());
  if (registrations.empty()) g_messageTakenHook.reset();
}

LRESULT CALLBACK WhileMessageBoxOpen::MessageTaken(int code, WPARAM removed, LPARAM message) {
  // Only a message that leaves the queue now: a loop that merely peeks
  // sees it again later.
  if (code == HC_ACTION && removed == PM_REMOVE) {
    MSG& msg = *reinterpret_cast<MSG*>(message);
    const auto& registrations = Registrations();
    // The newest registration first, as with the application's hooks.
    for (auto it = registrations.rbegin(); it != registrations.rend(); ++it) {
      WhileMessageBoxOpen* registration = *it;
      if (msg.message == 0 || msg.message != registration->message_) continue;
      HWND box = OpenMessageBox();
      if (!box) break;
      const MSG taken = msg;
      msg.message = WM_NULL;  // the loop dispatches nothing now
      // A copy: the handler may end the registration while it runs.
      const Handler handler = registration->handler_;
      RunGuarded([&] { handler(taken, box); });
      break;
    }
  }
  return CallNextHookEx(nullptr, code, removed, message);
}
