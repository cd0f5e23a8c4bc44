/*
 * Turns text from a WinLirc connection into button posts: the text is split into lines, each line
 * is parsed into a button name and a repeat count, the name is looked up in the remote
 * description, and the code is posted when the repeat count allows.
 */
#include "plugins/lirclink/catcher.h"

#include <utility>

#include "plugins/lirclink/winlirc_line.h"

TCatcher::TCatcher(const TRemoteDescription& description, PostFn post)
    : description_(description), post_(std::move(post)) {}

void TCatcher::DataArrived() {
  const std::string text = ReceiveText();
  splitter_.Feed(text, [this](std::string_view line) { HandleLine(line); });
}

void TCatcher::HandleLine(std::string_view line) {
  const TWinLircLine parsed = SplitWinLircLine(line);
  // LastCode is updated for every line, even when nothing is posted.
  LastCode = LookupButton(description_, parsed.ButtonName);
  if (RepeatCountPosts(parsed.RepeatCount) && post_) post_(LastCode);
}
