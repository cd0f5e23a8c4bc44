/*
 * Turns a plug-in's DriverStatus answer into a ReceiverStatus, follows one receiver's statuses
 * over time to decide when its loss earns the single notification, and joins the texts for the
 * status line and tray tip. Observe keeps the last status it was given, and Restart clears every
 * field.
 */
#include "host/remote/receiver_status.h"

#include <cstring>

#include "plugin_api/kestrum_plugin.h"

ReceiverStatus ReadStatusAnswer(int32_t answer, const char* buffer, size_t size) {
  ReceiverStatus status;
  switch (answer) {
    case kDriverReady:
      status.State = ReceiverState::Ready;
      break;
    case kDriverWaiting:
      status.State = ReceiverState::Waiting;
      break;
    case kDriverNoReceiver:
      status.State = ReceiverState::NoReceiver;
      break;
    default:
      status.State = ReceiverState::Failed;
      break;
  }
  if (buffer != nullptr && size > 0) {
    const void* end = std::memchr(buffer, '\0', size);
    // The detail ends at the first zero or at the buffer's end: with size 8, "ab" followed by a
    // zero gives length 2, and eight bytes with no zero give length 8.
    const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const char*>(end) - buffer) : size;
    status.Detail.assign(buffer, length);
  }
  return status;
}

ReceiverWatch::Outcome ReceiverWatch::Observe(const ReceiverStatus& status, uint64_t nowMs) {
  Outcome outcome;
  // The first status after construction or Restart always counts as a change, even one equal to
  // the default Ready status.
  outcome.Changed = !seen_ || status != last_;
  seen_ = true;
  last_ = status;
  if (status.State == ReceiverState::Ready) {
    wasReady_ = true;
    losing_ = false;
    noticed_ = false;
    return outcome;
  }
  // Before a first Ready nothing is timed, so a receiver that never worked never gets the notice.
  if (!wasReady_) return outcome;
  if (!losing_) {
    losing_ = true;
    // The start is taken only at the first not-ready status after a Ready, so Waiting followed by
    // NoReceiver keeps one timer: not ready from 5000, noticed at the first check at or after
    // 15000.
    notReadySince_ = nowMs;
  }
  if (!noticed_ && nowMs - notReadySince_ >= kLossNoticeMs) {
    noticed_ = true;
    outcome.NoticeLoss = true;
  }
  return outcome;
}

// Replacing the whole object also clears seen_, so the next Observe reports Changed.
void ReceiverWatch::Restart() { *this = ReceiverWatch(); }

std::wstring StatusLine(const std::wstring& receiverName, const std::wstring& stateText, const std::wstring& detail) {
  std::wstring line = receiverName + L": " + stateText;
  if (!detail.empty()) line += L" (" + detail + L")";
  return line;
}

std::wstring TrayTipWithStatus(const std::wstring& caption, const std::wstring& statusLine) {
  // Cutting from the end drops the status line first; the caption is cut only when it alone is
  // longer than the limit.
  constexpr size_t kTipLength = 127;
  std::wstring tip = statusLine.empty() ? caption : caption + L"\n" + statusLine;
  if (tip.size() > kTipLength) tip.resize(kTipLength);
  return tip;
}
