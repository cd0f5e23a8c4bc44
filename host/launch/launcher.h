#pragma once
// A started program and the keys each remote button replays while it runs.
// This state lives apart from the menu's selection, so a rebuild of the menu
// while a program runs cannot invalidate it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/launch/key_tables.h"
#include "host/launch/launch_command.h"
#include "win32/handles.h"

// Whether keys sent from this process cannot reach process: Windows drops
// input that a program sends up to one of a higher integrity level (an
// elevated program, while Kestrum is not).
using TargetCheck = std::function<bool(HANDLE process)>;
bool RunsAboveThisProcess(HANDLE process);

// Whether the process has ended; a handle whose state cannot be read counts
// as ended. Unlike the exit code, this cannot mistake a program that ended
// with code 259 (STILL_ACTIVE) for a running one.
bool ProcessEnded(HANDLE process);

class AppActivator;

class Launcher {
 public:
  enum class Press {
    Replayed,
    Ignored,           // no keys for this button
    ProgramEnded,
    NotSent,           // the system did not take the keys
    Unreachable,       // the program runs above Kestrum: no keys sent, and the user is to be told
    StillUnreachable,  // the same, already told for this program
  };

  explicit Launcher(TargetCheck targetAboveUs = RunsAboveThisProcess) : targetAboveUs_(std::move(targetAboveUs)) {}
  void SetTargetCheck(TargetCheck targetAboveUs) { targetAboveUs_ = std::move(targetAboveUs); }
  // What starts a Store app's entry; null for the system's activation.
  void SetAppActivator(std::shared_ptr<AppActivator> activator) { activator_ = std::move(activator); }

  // Starts the program at path (ANSI, as the menu file stores it) in its own
  // folder, with the quoted path as its command line, and lets it take the
  // foreground. Kestrum's own current folder stays as it is. A program that
  // needs elevation is started through the shell, which asks for consent.
  // A Store app's entry ("shell:AppsFolder\<id>") activates the app, and
  // its process is the started program. False when it cannot be started.
  bool Launch(const std::string& path, std::vector<KeyTable> tables);
  // While the program runs, replays the table of duCode (a code outside the
  // tables is ignored), after giving the program the foreground back when
  // nothing of its own has it. Keys that cannot reach the program are not
  // sent: the first such press answers Unreachable, the later ones
  // StillUnreachable. Once it has ended (or its state cannot be
  // read), closes its handles and drops the tables instead: that press is
  // used up.
  Press EmulateKeys(uint32_t duCode);
  // Lets go of the started program (it keeps running) and its tables: the
  // next press then finds no program and ends the replay.
  void Abandon();
  // Whether a started program is held and still runs.
  bool ProgramRuns() const { return process_ && !ProcessEnded(process_.get()); }
  // The keys of each button code while it runs.
  const std::vector<KeyTable>& Tables() const { return tables_; }

 private:
  KernelHandle process_;
  KernelHandle thread_;
  uint32_t processId_ = 0;
  std::vector<KeyTable> tables_;
  TargetCheck targetAboveUs_;
  std::shared_ptr<AppActivator> activator_;
  bool unreachableSaid_ = false;
};

// A started process; thread is empty when the shell started it.
struct StartedProcess {
  KernelHandle Process;
  KernelHandle Thread;
  uint32_t Id = 0;
};

// The launch command for path on this system: mapped through Sysnative when
// this is a 32-bit process on 64-bit Windows.
LaunchCommand LaunchCommandFor(const std::wstring& path);
// CreateProcess; false with the system's error code in error.
bool StartProcess(const LaunchCommand& command, StartedProcess& started, uint32_t& error);
// The shell's "open", which asks for consent where the program's manifest
// requires elevation.
bool StartThroughShell(const LaunchCommand& command, StartedProcess& started);

// What SendInput does with a batch of events: the number the system took.
using InputSink = std::function<UINT(std::vector<INPUT>& inputs)>;
UINT SendToSystem(std::vector<INPUT>& inputs);
// The events as a keyboard makes them: the virtual key, its scan code, and
// the extended-key flag where the key has one.
std::vector<INPUT> KeyboardInputs(const std::vector<KeyEvent>& events);
// Sends the key events to whichever window has the keyboard focus; true when
// the system took all of them. When it took only part, the keys that went
// down without coming up are released.
bool SynthesizeKeys(const std::vector<KeyEvent>& events, const InputSink& sink = SendToSystem);
