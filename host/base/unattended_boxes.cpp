#include "host/base/unattended_boxes.h"

#include "host/base/message_box_answers.h"
#include "host/base/shortened_waits.h"

namespace {

constexpr uint32_t kUnattendedBoxTimeoutMs = 30000;
constexpr char kTimeoutVariable[] = "KESTRUM_TEST_BOX_TIMEOUT_MS";
// How soon the box is looked for once its loop runs.
constexpr UINT kFindBoxMs = USER_TIMER_MINIMUM;
constexpr UINT kRetryMs = 500;

}  // namespace

int RemotePress::depth_ = 0;
UnattendedBox* UnattendedBox::armed_ = nullptr;

uint32_t UnattendedBoxTimeoutFrom(const char* text) { return ShortenedWaitFrom(text, kUnattendedBoxTimeoutMs); }

uint32_t UnattendedBoxTimeoutMs() { return ShortenedWaitMs(kTimeoutVariable, kUnattendedBoxTimeoutMs); }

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
