/*
 * Drives ReceiverLifecycle through the orders of calls a host or the system can make. A receiver
 * logs its start, stop and PrepareForLoaderLock, so the log shows that it starts at most once per
 * load, and where and whether it stops. Each case replays its steps on a fresh lifecycle and
 * compares the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "plugins/plugin_common/receiver_lifecycle.h"

namespace {

// A receiver that logs what is done to it. ReceiverLifecycle makes it with
// its default constructor, so the log and the switch are static.
class LoggingReceiver {
 public:
  // Logs before throwing, so a failed start still shows "start"; Live is set only once
  // construction completes.
  LoggingReceiver() {
    Log.push_back("start");
    if (StartThrows) throw std::runtime_error("the receiver did not start");
    Live = this;
  }
  ~LoggingReceiver() {
    Log.push_back("stop");
    Live = nullptr;
  }
  LoggingReceiver(const LoggingReceiver&) = delete;
  LoggingReceiver& operator=(const LoggingReceiver&) = delete;
  void PrepareForLoaderLock() { Log.push_back("prepare for the loader lock"); }

  static inline std::vector<std::string> Log;
  static inline bool StartThrows = false;
  // Points at the constructed receiver until its destructor runs, so a receiver released at
  // process end stays reachable for deletion.
  static inline LoggingReceiver* Live = nullptr;
};

// What the host, or the system, does to the plug-in.
enum class Step {
  Call,  // any export; logs whether it found a receiver
  ShutdownDriver,
  Unload,      // DllMain, the library freed
  ProcessEnd,  // DllMain, the process ending
};

struct Case {
  const char* story;
  bool startThrows;
  std::vector<Step> steps;
  std::vector<std::string> log;
};

}  // namespace

TEST(ReceiverLifecycle, StartsAtTheFirstCallAndStopsOnceOutsideTheLoaderLockWhereItCan) {
  using S = Step;
  // In the throwing case no receiver is ever stored, so neither ShutDown nor Detach logs a stop.
  const Case cases[] = {
      {"our host: the first call starts it, ShutdownDriver stops it, the unload finds nothing left",
       false,
       {S::Call, S::Call, S::Call, S::ShutdownDriver, S::Unload},
       {"start", "receiver", "receiver", "receiver", "stop"}},
      {"a call after ShutdownDriver starts nothing",
       false,
       {S::Call, S::ShutdownDriver, S::Call, S::Unload},
       {"start", "receiver", "stop", "none"}},
      {"ShutdownDriver before any call: nothing to stop, and a call after it starts nothing",
       false,
       {S::ShutdownDriver, S::Call, S::Unload},
       {"none"}},
      {"loaded and unloaded with no call at all", false, {S::Unload}, {}},
      {"an older host frees it without ShutdownDriver: stopped under the loader lock, prepared first",
       false,
       {S::Call, S::Unload},
       {"start", "receiver", "prepare for the loader lock", "stop"}},
      {"the process ends with the receiver running: nothing is touched",
       false,
       {S::Call, S::ProcessEnd},
       {"start", "receiver"}},
      {"the process ends after ShutdownDriver",
       false,
       {S::Call, S::ShutdownDriver, S::ProcessEnd},
       {"start", "receiver", "stop"}},
      {"a start that throws leaves no receiver for this load and is not tried again",
       true,
       {S::Call, S::Call, S::ShutdownDriver, S::Unload},
       {"start", "none", "none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    LoggingReceiver::Log.clear();
    LoggingReceiver::StartThrows = c.startThrows;
    // What a process's end leaves to the system, taken back once the log
    // is read, so that the leak checker finds nothing.
    std::unique_ptr<LoggingReceiver> leftToTheSystem;
    {
      ReceiverLifecycle<LoggingReceiver> lifecycle;
      for (Step step : c.steps) {
        switch (step) {
          case S::Call:
            // Logged after Get returns, so a Get that starts the receiver shows "start" first.
            LoggingReceiver::Log.push_back(lifecycle.Get() != nullptr ? "receiver" : "none");
            break;
          case S::ShutdownDriver:
            lifecycle.ShutDown();
            break;
          case S::Unload:
            lifecycle.Detach(false);
            break;
          case S::ProcessEnd:
            // Releases the receiver without destroying it, leaving it in Live.
            lifecycle.Detach(true);
            break;
        }
      }
      EXPECT_EQ(LoggingReceiver::Log, c.log);
      // Live is non-null here only after Detach(true). Adopting it deletes it at the end of this
      // iteration, after the last check, so its "stop" never reaches a compared log.
      leftToTheSystem.reset(LoggingReceiver::Live);
    }
    EXPECT_EQ(LoggingReceiver::Log, c.log) << "the lifecycle's own end stops nothing";
  }
}

// StartThrows is reset because the static keeps its value from earlier tests.
TEST(ReceiverLifecycle, EveryCallOfALoadGetsTheSameReceiver) {
  LoggingReceiver::StartThrows = false;
  ReceiverLifecycle<LoggingReceiver> lifecycle;
  LoggingReceiver* first = lifecycle.Get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(lifecycle.Get(), first);
  lifecycle.ShutDown();
  EXPECT_EQ(lifecycle.Get(), nullptr);
}
