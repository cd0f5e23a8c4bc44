#pragma once
// The receiver: takes what the WinLIRC server sent and reports each accepted
// press. Reading the socket is left to the platform layer (ReceiveText), so
// the line handling runs the same in native tests.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "plugins/lirclink/line_splitter.h"
#include "plugins/lirclink/remote_description.h"

class PressReceiver {
 public:
  // Receives the code of each accepted press (-1 for a name not in the table).
  using PostFn = std::function<void(int32_t code)>;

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
  // is dropped.
  void ConnectionStarted();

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
};
