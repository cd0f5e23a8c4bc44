#include "plugins/phoneremote/phone_input.h"

#include <string>
#include <vector>

#include "win32/code_page.h"

namespace {
INPUT KeyInput(WORD virtualKey, WORD unit, DWORD flags) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = virtualKey;
  input.ki.wScan = unit;
  input.ki.dwFlags = flags;
  return input;
}

INPUT MouseInput(LONG dx, LONG dy, DWORD data, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = dx;
  input.mi.dy = dy;
  input.mi.mouseData = data;
  input.mi.dwFlags = flags;
  return input;
}

void Send(std::vector<INPUT>& inputs) {
  if (!inputs.empty()) SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}
}  // namespace

void SystemPhoneActions::Press(int32_t code) { broadcasts_.Post(code); }

void SystemPhoneActions::Type(std::string_view utf8) {
  const std::wstring text = Widen(utf8, CP_UTF8);
  std::vector<INPUT> inputs;
  inputs.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i];
    if (unit == L'\r') continue;
    if (unit == L'\n') {
      // A program reads a line end as the Enter key, not as a character.
      inputs.push_back(KeyInput(VK_RETURN, 0, 0));
      inputs.push_back(KeyInput(VK_RETURN, 0, KEYEVENTF_KEYUP));
      continue;
    }
    // Each UTF-16 unit on its own, a surrogate pair as two: Windows joins
    // them into one WM_CHAR pair for the program.
    inputs.push_back(KeyInput(0, unit, KEYEVENTF_UNICODE));
    inputs.push_back(KeyInput(0, unit, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP));
  }
  Send(inputs);
}

void SystemPhoneActions::Move(int32_t dx, int32_t dy) {
  std::vector<INPUT> inputs{MouseInput(dx, dy, 0, MOUSEEVENTF_MOVE)};
  Send(inputs);
}

void SystemPhoneActions::Click(bool right) {
  std::vector<INPUT> inputs{MouseInput(0, 0, 0, right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN),
                            MouseInput(0, 0, 0, right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP)};
  Send(inputs);
}

void SystemPhoneActions::Scroll(int32_t lines) {
  std::vector<INPUT> inputs{MouseInput(0, 0, static_cast<DWORD>(lines * WHEEL_DELTA), MOUSEEVENTF_WHEEL)};
  Send(inputs);
}
