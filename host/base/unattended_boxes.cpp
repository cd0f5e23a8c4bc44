#include "host/base/unattended_boxes.h"

#include <cstdlib>

#include "host/base/message_box_answers.h"

namespace {

constexpr uint32_t kUnattendedBoxTimeoutMs = 30000;
constexpr char kTimeoutVariable[] = "KESTRUM_TEST_BOX_TIMEOUT_MS";
// How soon the box is looked for once its loop runs.
constexpr UINT kFindBoxMs = USER_TIMER_MINIMUM;
constexpr UINT kRetryMs = 500;

}  // namespace

int RemotePress::depth_ = 0;
UnattendedBox* UnattendedBox::armed_ = nullptr;

uint32_t UnattendedBoxTimeoutFrom(const char* text) {
  if (!text || *text == '\0') return kUnattendedBoxTimeoutMs;
  uint32_t value = 0;
  for (const char* at = text; *at; ++at) {
    if (*at < '0' || *at > '9') return kUnattendedBoxTimeoutMs;
    value = value * 10 + static_cast<uint32_t>(*at - '0');
    if (value > kUnattendedBoxTimeoutMs) return kUnattendedBoxTimeoutMs;
  }
  return value == 0 ? kUnattendedBoxTimeoutMs : value;
}

uint32_t UnattendedBoxTimeoutMs() {
  char text[16] = {};
  const DWORD length = GetEnvironmentVariableA(kTimeoutVariable, text, sizeof text);
  if (length == 0) return UnattendedBoxTimeoutFrom(nullptr);
  // Too long for the buffer is too long for a number in range.
  if (length >= sizeof text) return kUnattendedBoxTimeoutMs;
  return UnattendedBoxTimeoutFrom(text);
}

UnattendedBox::UnattendedBox() {
  if (!RemotePress::Running() || armed_) return;
  pausedPresses_ = RemotePress::depth_;
  RemotePress::depth_ = 0;
  armed_ = this;
  // The box does not exist yet: MessageBox makes it and then runs its loop,
  // which dispatches the first tick. That tick finds the box, the second
  // answers it.
  timer_ = SetTimer(nullptr, 0, kFindBoxMs, Tick);
}

UnattendedBox::~UnattendedBox() {
  if (armed_ != this) return;
  if (timer_) KillTimer(nullptr, timer_);
  armed_ = nullptr;
  RemotePress::depth_ += pausedPresses_;
}

void CALLBACK UnattendedBox::Tick(HWND, UINT, UINT_PTR timer, DWORD) {
  UnattendedBox* armed = armed_;
  if (!armed || armed->timer_ != timer) {
    KillTimer(nullptr, timer);
    return;
  }
  if (!armed->box_) {
    armed->box_ = OpenMessageBox();
    if (!armed->box_) return;  // not up yet: looked for again at the next tick
    armed->defaultButton_ = FocusedButtonOf(armed->box_);
    KillTimer(nullptr, timer);
    armed->timer_ = SetTimer(nullptr, 0, UnattendedBoxTimeoutMs(), Tick);
    return;
  }
  KillTimer(nullptr, timer);
  armed->timer_ = 0;
  // Under another box it cannot be answered yet: tried again until that one
  // has gone.
  const bool answered = armed->defaultButton_ ? PressBoxButton(armed->box_, armed->defaultButton_)
                                             : AnswerMessageBox(armed->box_, BoxAnswer::Default);
  if (IsWindow(armed->box_) && !answered) {
    armed->timer_ = SetTimer(nullptr, 0, kRetryMs, Tick);
  }
}
