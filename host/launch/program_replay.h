#pragma once
// The remote as the keyboard of the program in front. Each press looks up
// the foreground once, and replays the keys of the entry whose program file
// that program runs from (program_keys.h); the program Kestrum follows
// (launcher.h) gets its entry's keys wherever its processes run from.
#include <cstdint>
#include <string>
#include <vector>

#include "host/launch/foreground_program.h"
#include "host/launch/launcher.h"
#include "host/launch/program_keys.h"

class SettingsRoot;

class ProgramReplay {
 public:
  explicit ProgramReplay(const SettingsRoot& settings) : settings_(settings) {}

  Launcher& Programs() { return launcher_; }
  const Launcher& Programs() const { return launcher_; }

  // First for every press that may reach a program: the menu file and button
  // codes in force (the keys are read again when the file has changed), and
  // the program in front now.
  void BeginPress(const std::string& menuFile, const std::vector<int32_t>& buttonCodes);
  const ProgramInFront& Front() const { return front_; }
  // Whether the program in front gets keys at all: it has an entry, or
  // there are keys for all programs. Kestrum's own windows get none.
  bool FrontHasKeys() const;
  // Whether every process of the followed program has gone.
  bool FollowedProgramEnded();
  // The keys of the program in front, by button code; throws UserError when
  // one of its key lists is malformed.
  std::vector<KeyTable> TablesInFront() const;
  // The entry whose keys the program in front gets; for a program without
  // one, its file name.
  std::string EntryInFront() const;
  // The entry that knows a process (the followed program's entry for its
  // own processes, else the entry of the file it runs from), as the keys
  // last read have it; empty for a program no entry knows.
  std::string EntryOfProcess(uint32_t processId, const std::string& programFile) const;
  // Whether a long press of buttonCode has keys for the program in front.
  bool FrontHasHeldKeys(uint32_t buttonCode) const;
  // Replays the keys of buttonCode for the program in front: a press's, or a
  // long press's.
  Launcher::Press Replay(uint32_t buttonCode, HotKeyList list = HotKeyList::Press);

  enum class Selection { Started, BroughtForward, Failed };
  // The menu's selection: a program of entry that runs already (followed,
  // or with a window of its own) comes to the front and is followed;
  // otherwise path is started with tables.
  Selection Select(const std::string& entry, const std::string& path, std::vector<KeyTable> tables);
  // The entry of the followed program.
  const std::string& FollowedEntry() const { return followedEntry_; }
  // While the start is recent: a copy of the program that came to the
  // front (the one a new copy handed over to) joins the followed program.
  void WatchForHandOff();
  void Abandon();

 private:
  void RefreshKeys(const std::string& menuFile, const std::vector<int32_t>& buttonCodes);
  // The entry for the program in front; null for a program without one.
  const ProgramKeys* EntryForFront() const;

  const SettingsRoot& settings_;
  Launcher launcher_;
  ForegroundLookup lookup_;
  ProgramInFront front_;
  KeyMaps keys_;
  std::string keysFile_;
  std::vector<int32_t> keysCodes_;
  uint64_t keysStamp_ = 0;
  bool keysLoaded_ = false;
  std::string followedEntry_;
};
