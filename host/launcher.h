#pragma once
// A started program and the keys each remote button replays while it runs.
// This state lives apart from the menu's selection, so a rebuild of the menu
// while a program runs cannot invalidate it.
#include <cstdint>
#include <string>
#include <vector>

#include "host/key_tables.h"
#include "host/win_handles.h"

class Launcher {
 public:
  enum class Press { Replayed, Ignored, ProgramEnded };

  // Starts path with no command line, in Kestrum's current folder, then makes
  // the program's folder the current one. False when it cannot be started.
  bool Launch(const std::string& path, std::vector<KeyTable> tables);
  // While the program runs, replays the table of duCode (a code outside the
  // tables is ignored). Once it has ended (or its state cannot be read),
  // closes its handles and drops the tables instead: that press is used up.
  Press EmulateKeys(uint32_t duCode);
  // Lets go of the started program (it keeps running) and its tables: the
  // next press then finds no program and ends the replay.
  void Abandon();

 private:
  KernelHandle process_;
  KernelHandle thread_;
  std::vector<KeyTable> tables_;
};

// Sends the key events to whichever window has the keyboard focus.
void SynthesizeKeys(const std::vector<KeyEvent>& events);
