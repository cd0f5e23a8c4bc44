#include "plugins/lirclink/press_receiver.h"

#include <utility>

#include "plugins/lirclink/winlirc_line.h"

PressReceiver::PressReceiver(const RemoteDescription& description, PostFn post)
    : description_(description), post_(std::move(post)) {}

void PressReceiver::DataArrived() {
  const std::string text = ReceiveText();
  splitter_.Feed(text, [this](std::string_view line) { HandleLine(line); });
}

void PressReceiver::HandleLine(std::string_view line) {
  const WinLircLineFields parsed = SplitWinLircLine(line);
  LastCode = LookupButton(description_, parsed.ButtonName);
  if (RepeatCountPosts(parsed.RepeatCount) && post_) post_(LastCode);
}
