#pragma once
// A started program and the keys each remote button replays while it runs.
// This state lives apart from the menu's selection, so a rebuild of the menu
// while a program runs cannot invalidate it. The program is followed beyond
// the process that was started (process_family.h): the processes it starts
// (in a job object where the system allows it, else by their parent), and a
// copy of its program file that comes to the front soon after the start.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/launch/key_tables.h"
#include "host/launch/launch_command.h"
#include "host/launch/process_family.h"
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

// A started process; thread is empty when the shell started it.
struct StartedProcess {
  KernelHandle Process;
  KernelHandle Thread;
  uint32_t Id = 0;
};
// The same with the job object that holds it and what it starts; empty when
// the system refused one (the program is then followed by parent ids).
struct StartedProcessFamily {
  StartedProcess Started;
  KernelHandle Job;
};

class AppActivator;

class Launcher {
 public:
  enum class Press {
    Replayed,
    Ignored,  // no keys for this button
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
  // Follows a program that runs already (the process of processId, of the
  // program file path) as if it had been started now. False when the
  // process cannot be opened.
  bool Follow(uint32_t processId, const std::string& path, std::vector<KeyTable> tables);
  // While the program runs, replays the table of buttonCode (a code outside the
  // tables is ignored), after giving the program the foreground back when
  // nothing of its own has it. Keys that cannot reach the process they go to
  // (the foreground's, asked at each press) are not sent: the first such
  // press answers Unreachable, the later ones to the same process
  // StillUnreachable. Once it has ended (or its state cannot be
  // read), closes its handles and drops the tables instead: that press is
  // used up.
  Press EmulateKeys(uint32_t buttonCode);
  // The same with the tables chosen for the program in front (held by the
  // caller); target is that program's process, null to check the followed
  // one, and processInFront its id as ProgramRuns takes it. A press for a
  // followed program that has ended is used up as above.
  Press EmulateKeys(const std::vector<KeyTable>& tables, uint32_t buttonCode, HANDLE target,
                    uint32_t processInFront = 0);
  // Replays the table of buttonCode to the foreground, whatever runs there:
  // for a program in front that Kestrum does not follow (target its
  // process). Never answers ProgramEnded.
  Press SendKeys(const std::vector<KeyTable>& tables, uint32_t buttonCode, HANDLE target);
  // Lets go of the started program (it keeps running) and its tables: the
  // next press then finds no program and ends the replay.
  void Abandon();
  // Whether a program is followed.
  bool Following() const { return !family_.Empty(); }
  // Whether the followed program still runs. processInFront: the process of
  // the foreground window (which runs, as it has a window); when it is one
  // of the program's, nothing is asked of the system.
  bool ProgramRuns(uint32_t processInFront = 0);
  // Whether the process is one of the followed program's.
  bool IsFollowed(uint32_t processId) const { return family_.Has(processId); }
  // The process in front, of program file path: taken in when it is a copy
  // of the started program that came to the front soon after the start.
  void ConsiderForeground(uint32_t processId, const std::string& path);
  bool InHandOffTime() const;
  // A visible main window of the followed program, null when it has none.
  HWND MainWindow() const;
  // The program file of the followed program.
  const std::string& ProgramFile() const { return family_.ProgramFile(); }
  // The keys of each button code while it runs.
  const std::vector<KeyTable>& Tables() const { return tables_; }

 private:
  void Take(StartedProcessFamily started, const std::string& path, std::vector<KeyTable> tables);
  // Takes in the processes the program has started since the last look.
  void AdoptNewMembers();
  void Hold(uint32_t processId);

  KernelHandle thread_;
  KernelHandle job_;
  ProcessFamily family_;
  // Every member open, so that its id stays its own while Kestrum looks for
  // its children (Windows gives an id anew only once its last handle has
  // closed); a member that could not be opened has an empty handle.
  std::map<uint32_t, KernelHandle> members_;
  std::vector<KeyTable> tables_;
  TargetCheck targetAboveUs_;
  std::shared_ptr<AppActivator> activator_;
  // The process in front that the user was last told cannot get keys.
  uint32_t unreachableTold_ = 0;
};

// The launch command for path on this system: mapped through Sysnative when
// this is a 32-bit process on 64-bit Windows.
LaunchCommand LaunchCommandFor(const std::wstring& path);
// CreateProcess; false with the system's error code in error. With a job,
// the process goes into it before it runs, so everything it starts goes
// there too.
bool StartProcess(const LaunchCommand& command, StartedProcess& started, uint32_t& error, HANDLE job = nullptr);
// A job object for a started program that ends nothing when Kestrum ends
// and lets a process that asks for it break away; empty when refused.
KernelHandle MakeProgramJob();
// The ids of the processes in a job now.
std::vector<uint32_t> ProcessesInJob(HANDLE job);
// The shell's "open", which asks for consent where the program's manifest
// requires elevation.
bool StartThroughShell(const LaunchCommand& command, StartedProcess& started);

// What SendInput does with a batch of events: the number the system took.
using InputSink = std::function<UINT(std::vector<INPUT>& inputs)>;
UINT SendToSystem(std::vector<INPUT>& inputs);
// The keyboard layout of the foreground window's thread.
HKL ForegroundKeyboardLayout();
// The events as a keyboard makes them: the virtual key, its scan code in
// layout, and the extended-key flag where the key has one.
std::vector<INPUT> KeyboardInputs(const std::vector<KeyEvent>& events, HKL layout);
// The sided modifier keys (held_modifiers.h) that are down now.
std::vector<uint8_t> ModifiersDown();
// Sends the key events to whichever window has the keyboard focus, with the
// scan codes of the foreground's keyboard layout; true when
// the system took all of them. When it took only part, the keys that went
// down without coming up are released.
bool SynthesizeKeys(const std::vector<KeyEvent>& events, const InputSink& sink = SendToSystem);
