#include "host/settings_ui/key_capture.h"

#include <string>

#include "host/launch/extended_keys.h"

namespace {
constexpr int32_t kShift = 16, kCtrl = 17, kAlt = 18, kLeftWin = 91, kRightWin = 92;
}  // namespace

int32_t CapturedCode(int32_t messageKey, int32_t scanKey, bool extended) {
  // Without the E0 prefix an extended key's scan code is another key's (the
  // volume keys' are letters'), so the message's own key is the one pressed.
  // Only the navigation keys keep their scan code's key, which tells them
  // apart from their keypad twins whatever the Num Lock state.
  const bool ownKey = extended && !IsNavigationCode(scanKey) && messageKey > 0 && messageKey < 255;
  return ownKey ? messageKey : ToKeypadKey(scanKey, extended);
}

CapturedKeys CaptureKey(int32_t messageKey, int32_t scanKey, bool extended, const std::wstring& keyName,
                        const HeldModifiers& held) {
  const int32_t code = CapturedCode(messageKey, scanKey, extended);
  const wchar_t* ownName = OwnKeyName(code);
  CapturedKeys captured{ownName ? std::wstring(ownName) : keyName, std::to_string(code)};
  if (messageKey == kShift || messageKey == kCtrl || messageKey == kAlt || messageKey == kLeftWin ||
      messageKey == kRightWin) {
    captured = {};
  }
  if (held.Shift) captured = {L"Shift+" + captured.Text, "16," + captured.List};
  if (held.Alt) captured = {L"Alt+" + captured.Text, "18," + captured.List};
  if (held.Ctrl) captured = {L"Ctrl+" + captured.Text, "17," + captured.List};
  if (held.Win) captured = {L"WinKey+" + captured.Text, "91," + captured.List};
  return captured;
}
