#pragma once
// Requests to the scripts that own lircd (plugins/lirclink/tests/with_lircd.sh
// and scripts/lircd-storm.sh, through lircd_serve_requests): lines to send
// through irsend SIMULATE, and lircd stopped, killed or started. Each is a
// file dropped into the folder that KESTRUM_LIRC_PRESSES names, handled in
// the order of the names and renamed *.done when done.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "testsupport/message_pump.h"

// A line of the demo remote (plugins/lirclink/kestrum-demo.lircd.conf) as
// irsend SIMULATE takes it: the button pressed, repeat the count in hex.
inline std::string DemoRemoteLine(const char* button, const char* repeat) {
  return std::string("0000000000001234 ") + repeat + " " + button + " kestrum-demo";
}

// Asks the script that owns lircd to send lines through irsend SIMULATE, or
// to stop, kill or start lircd; each request in order.
class LircdRequests {
 public:
  LircdRequests() {
    if (const char* folder = std::getenv("KESTRUM_LIRC_PRESSES")) folder_ = folder;
  }
  bool Available() const { return !folder_.empty(); }

  // True once every line has been handed to lircd. A line "sleep 0.1"
  // waits that long instead, to pace a held button's frames.
  bool Press(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return Request(".req", text);
  }
  // "stop", "kill" (SIGKILL) or "start": true once lircd has stopped, or
  // answers on its port.
  bool Server(const std::string& word) { return Request(".ctl", word); }

 private:
  static constexpr unsigned kRequestWaitMs = 15000;

  bool Request(const char* kind, const std::string& text) {
    char number[16];
    // Numbered across every Presser of the process: the folder outlives each.
    static int requests = 0;
    std::snprintf(number, sizeof number, "%06d", ++requests);
    const std::string base = folder_ + "\\" + number;
    {
      std::ofstream file(base + ".tmp", std::ios::binary);
      file << text;
      if (!file.flush()) return false;
    }
    // Renamed when complete, so the handling loop never reads half of it.
    if (!MoveFileA((base + ".tmp").c_str(), (base + kind).c_str())) return false;
    const std::string done = base + ".done";
    return WaitUntil([&] { return GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, kRequestWaitMs);
  }

  std::string folder_;
};
