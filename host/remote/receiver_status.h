#pragma once
// Whether the active receiver can deliver presses, as its plug-in's optional
// DriverStatus export says, and when a lost receiver is worth a notification.
// Platform-free, so the answers a plug-in may give and the timing of the
// notification are tested natively.
#include <cstddef>
#include <cstdint>
#include <string>

enum class ReceiverState { Ready, Waiting, NoReceiver, Failed };

struct ReceiverStatus {
  ReceiverState State = ReceiverState::Ready;
  std::string Detail;  // the plug-in's own text, ANSI code page

  bool operator==(const ReceiverStatus& other) const { return State == other.State && Detail == other.Detail; }
  bool operator!=(const ReceiverStatus& other) const { return !(*this == other); }
};

// A DriverStatus answer: the state it returned and the buffer it wrote. A
// state the contract does not know counts as failed; the detail ends at the
// first zero or at the buffer's end, whichever comes first, so a plug-in
// that forgot the terminating zero is not read past its buffer.
ReceiverStatus ReadStatusAnswer(int32_t answer, const char* buffer, size_t size);

// Watches the statuses of one receiver, asked about once a second. A
// receiver that was ready and has stayed not ready for kLossNoticeMs earns
// one notification; coming back ends the loss without one. A receiver that
// was never ready since it was chosen earns none: the tray icon and tip
// already say so.
class ReceiverWatch {
 public:
  static constexpr uint64_t kLossNoticeMs = 10000;

  struct Outcome {
    bool Changed = false;     // state or detail differ from the last seen
    bool NoticeLoss = false;  // show the one notification now
  };

  Outcome Observe(const ReceiverStatus& status, uint64_t nowMs);
  // Another receiver was chosen: its history starts afresh.
  void Restart();

  bool Seen() const { return seen_; }
  const ReceiverStatus& Last() const { return last_; }

 private:
  bool seen_ = false;
  ReceiverStatus last_;
  bool wasReady_ = false;
  bool losing_ = false;
  bool noticed_ = false;
  uint64_t notReadySince_ = 0;
};

// "WinLirc: waiting (127.0.0.1:8765, next try in 8 s)": the receiver's name,
// the state in the user's language, and the plug-in's detail if any.
std::wstring StatusLine(const std::wstring& receiverName, const std::wstring& stateText, const std::wstring& detail);

// The tray tip: the program's caption, the status line under it, cut to what
// the notification area keeps (127 characters).
std::wstring TrayTipWithStatus(const std::wstring& caption, const std::wstring& statusLine);
