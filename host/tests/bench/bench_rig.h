#pragma once
// What the key benchmark and the long runs (soak, lircd storm) share: Kestrum
// with one menu entry, the test key logger, whose ten bench buttons each send
// a key of their own; a client of Debian's lircd that presses the demo
// remote's buttons as irsend does; and the key-downs the logger noted.
#include <winsock2.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/tests/support/kestrum_process.h"
#include "testsupport/tuner_plugin_harness.h"

namespace bench_rig {

inline constexpr uint32_t kShowCode = 28, kSelectCode = 34;
// Press k is tagged k % kTags: it is button kFirstCode + tag, which sends
// key kFirstKey + tag (A to J). Buttons 10 to 19 steer no menu, and both
// receivers measured (the test plug-in and the demo remote through
// LircLink) give them codes equal to their indices.
inline constexpr int kTags = 10;
inline constexpr int kFirstCode = 10;
inline constexpr int kFirstKey = 65;
// The demo remote's buttons 10 to 19 (kestrum-demo.lircd.conf).
inline const char* const kDemoButtons[kTags] = {"KEY_VOLUMEDOWN", "KEY_MUTE", "KEY_CHANNELUP", "KEY_CHANNELDOWN",
                                                "KEY_1",          "KEY_2",    "KEY_3",         "KEY_4",
                                                "KEY_5",          "KEY_6"};

struct Arrival {
  int64_t Time;  // performance counter, shared by all processes
  int Tag;
};

int64_t Now();
double Milliseconds(int64_t ticks);

// When each key-down of a bench key reached the logger whose log is at
// path, and the tag of its press.
std::vector<Arrival> Arrivals(const std::string& logPath);

// What became of a run of presses: press k has tag k % kTags and was sent
// at sent[k]. Presses cannot overtake each other, so an arrival belongs to
// the first press of its tag after the last one paired, if that was sent
// before the arrival; the presses passed over on the way were lost, and an
// arrival no press accounts for is a duplicate. Only ten presses lost in a
// row could pair an arrival with the wrong press.
struct Tally {
  int Sent = 0;
  int Lost = 0;
  int Duplicated = 0;
  std::vector<double> DelaysMs;  // of the paired arrivals, in the order they came
};
Tally TallyArrivals(const std::vector<int64_t>& sent, const std::vector<Arrival>& arrived);

// The arrivals after the first before of the log once expected more have
// come (or waitMs has passed), and then none for quietMs: a duplicate comes
// right behind its press.
std::vector<Arrival> ArrivalsOnceSettled(const std::string& logPath, size_t before, size_t expected,
                                         unsigned waitMs = 15000, unsigned quietMs = 1000);

// The value at rank ceil(p/100 * n) of the sorted samples (the nearest-rank
// percentile): of 200 samples p99 is the 198th; 0 without samples.
double NearestRankPercentile(const std::vector<double>& sorted, int percent);

// A client of lircd that sends what irsend sends: "SIMULATE <line>".
class LircdPresser {
 public:
  LircdPresser();
  ~LircdPresser();
  LircdPresser(const LircdPresser&) = delete;
  LircdPresser& operator=(const LircdPresser&) = delete;

  bool Connected() const { return connected_; }
  // A new connection, after lircd was restarted.
  bool Reconnect();
  // The demo remote's button of this tag. The line's code field, which
  // LircLink does not read, carries the button's code for the floors'
  // clients, which read nothing else. False when it could not be sent.
  bool Press(int tag);

 private:
  void Close();
  SOCKET socket_ = INVALID_SOCKET;
  bool connected_ = false;
};

void CloseLoggers();
bool LoggerReady(const std::string& logPath);

// The menu entry of the bench: the key logger, each bench button sending its
// key; the buttons are firstCode onwards.
std::string BenchEntry(const KestrumFolder& folder, int firstCode = kFirstCode);

// LircLink as the folder's receiver, with the demo remote's menu buttons and
// the bench entry (the logger at apps\logger.exe, added by the caller).
void UseLircLinkWithBenchEntry(const KestrumFolder& folder);

// Presses (tag 0) until one arrives, so that every connection is up before
// anything is counted or timed.
bool WarmUp(const std::string& logPath, const std::function<bool(int tag)>& press);

// Shows the menu and starts its one entry by broadcast presses of the menu
// buttons, as the remote would; the logger's log path once it is ready, or
// empty.
std::string StartLoggerThroughMenu(KestrumProcess& kestrum, const std::string& loggerPath);

// Kestrum with LircLink as its receiver (the demo remote's description at
// descriptionPath, a Windows path) and the key logger started through its
// menu, and a client of lircd that has pressed until a key came through.
class LircdKeyRig {
 public:
  explicit LircdKeyRig(const std::string& descriptionPath);
  LircdKeyRig(const LircdKeyRig&) = delete;
  LircdKeyRig& operator=(const LircdKeyRig&) = delete;

  // False when Kestrum, the logger or lircd did not come up.
  bool Ready() const { return ready_; }
  bool Press(int tag) { return presser_.Press(tag); }
  LircdPresser& Presser() { return presser_; }
  KestrumProcess& Kestrum() { return *kestrum_; }
  const std::string& Log() const { return log_; }

 private:
  ScopedRegistryKey lirc_;
  KestrumFolder folder_;
  std::unique_ptr<KestrumProcess> kestrum_;
  std::string log_;
  LircdPresser presser_;
  bool ready_ = false;
};

}  // namespace bench_rig
