#include "plugins/lirclink/press_receiver.h"

#include <utility>

#include "common/text.h"
#include "plugins/plugin_common/press_phases.h"
#include "plugins/lirclink/winlirc_line.h"

namespace {
// A server's answer to a command, or its own notice, arrives framed by
// these two lines; a button event never consists of a single field.
constexpr std::string_view kReplyBegin = "BEGIN";
constexpr std::string_view kReplyEnd = "END";
}  // namespace

PressReceiver::PressReceiver(const RemoteDescription& description, PostFn post)
    : description_(description), post_(std::move(post)) {}

void PressReceiver::DataArrived() {
  const std::string text = ReceiveText();
  splitter_.Feed(text, [this](std::string_view line) { HandleLine(line); });
}

void PressReceiver::ConnectionStarted() {
  splitter_.Reset();
  inReplyBlock_ = false;
  FramesStopped();
}

void PressReceiver::FramesStopped() {
  if (!holding_) return;
  holding_ = false;
  if (post_) PostPressEvent(post_, heldCode_, kPressUp, false);
}

void PressReceiver::HandleLine(std::string_view line) {
  const std::string_view content = TrimControls(line);
  if (content.empty()) return;
  if (inReplyBlock_) {
    if (content == kReplyEnd) inReplyBlock_ = false;
    return;
  }
  if (content == kReplyBegin) {
    inReplyBlock_ = true;
    return;
  }
  const WinLircLineFields parsed = SplitWinLircLine(line);
  LastCode = LookupButton(description_, parsed.ButtonName);
  const bool continuesHold = holding_ && heldCode_ == LastCode && parsed.RepeatCount > 0;
  const bool olderHostsSeeIt = RepeatCountPosts(parsed.RepeatCount);
  // A settling repeat of a hold whose start never came starts none either.
  if (!continuesHold && !olderHostsSeeIt) return;
  // A new press ends the hold before it without a release: the host ends a
  // hold at the next press. Posted before the press, the release would keep
  // the press waiting a whole broadcast; posted after it, it would read as
  // the release of the new press when the same button was pressed again.
  holding_ = true;
  heldCode_ = LastCode;
  if (post_) PostPressEvent(post_, LastCode, continuesHold ? kPressRepeat : kPressDown, olderHostsSeeIt);
}
