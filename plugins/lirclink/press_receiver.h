#pragma once
// The receiver: takes what the WinLIRC server sent and reports each accepted
// press. Reading the socket is left to the platform layer (ReceiveText), so
// the line handling runs the same in native tests.
//
// Phases, for a host that asked for them: a frame with repeat count 0, or
// of another button than the one held, is a new press, which ends the hold
// of the one before without a release; a later frame of the held button is
// a repeat. A
// hold starts only where older hosts see a press: repeats 1 to 4 of a
// button not held are dropped for every host. The server reports no
// release, so the platform layer calls FramesStopped once no frame has come
// for kReleaseGapMs.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "plugins/lirclink/line_splitter.h"
#include "plugins/lirclink/remote_description.h"

class PressReceiver {
 public:
  // Receives the code of each event to post (-1 for a name not in the
  // table) and its lParam (plugins/plugin_common/press_phases.h).
  using PostFn = std::function<void(int32_t code, int32_t lParam)>;

  // Remotes repeat a held button's frame every 100 to 120 ms; a gap of twice
  // that and a little more is a release, not a late frame.
  static constexpr unsigned kReleaseGapMs = 250;

  PressReceiver(const RemoteDescription& description, PostFn post);
  virtual ~PressReceiver() = default;
  PressReceiver(const PressReceiver&) = delete;
  PressReceiver& operator=(const PressReceiver&) = delete;

  // One data notification: reads what is waiting and handles every line it
  // completes. A read that brings nothing posts nothing.
  void DataArrived();
  // One complete line, without its line end. Blank lines and the lines of
  // a server's reply block (BEGIN ... END, as lircd sends after rereading
  // its configuration) are no presses.
  void HandleLine(std::string_view line);
  // A new connection: a line or reply block the old one left unfinished
  // is dropped, and a button held on the old one is up.
  void ConnectionStarted();
  // No frame for kReleaseGapMs: the held button is up.
  void FramesStopped();
  // A button is down as far as the frames tell.
  bool Holding() const { return holding_; }

  // The code of the last line handled; -1 before any.
  int32_t LastCode = -1;

 protected:
  // Every byte waiting on the connection; empty when there are none or the
  // read fails.
  virtual std::string ReceiveText() = 0;

 private:
  const RemoteDescription& description_;
  PostFn post_;
  LineSplitter splitter_;
  bool inReplyBlock_ = false;
  bool holding_ = false;
  int32_t heldCode_ = -1;
};
