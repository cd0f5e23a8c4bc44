// lircd killed (SIGKILL) and started again, over and over, while presses
// keep coming: after each kill, how long until a press reaches the program
// that Kestrum started through LircLink again (lircd's start, LircLink's
// reconnection and the first press through included). Not a test: run it with
// scripts/lircd-storm.sh, which owns lircd and kills and starts it on this
// program's requests.
//   lircd_storm <restarts> <lircd remote description, as a Windows path>
// Its last line:
//   storm: R restarts, K resumed, median X s, max Y s
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/tests/bench/bench_rig.h"
#include "testsupport/lircd_requests.h"
#include "testsupport/tuner_plugin_harness.h"

using namespace bench_rig;

namespace {

// Longer than LircLink's longest back-off (30 s): a restart not resumed by
// then never will be.
constexpr double kGiveUpSeconds = 45;
constexpr DWORD kPressEveryMs = 50;

double Seconds(int64_t ticks) { return Milliseconds(ticks) / 1000.0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: lircd_storm <restarts> <lircd remote description>\n");
    return 2;
  }
  const int restarts = std::max(1, std::atoi(argv[1]));
  LircdRequests server;
  if (!server.Available()) {
    std::fprintf(stderr, "lircd_storm: run it through scripts/lircd-storm.sh\n");
    return 2;
  }
  LircdKeyRig rig(argv[2]);
  if (!rig.Ready()) {
    std::fprintf(stderr, "lircd_storm: Kestrum, the logger or lircd did not come up\n");
    return 1;
  }
  const std::string& log = rig.Log();
  LircdPresser& presser = rig.Presser();
  const auto press = [&](int tag) { return presser.Press(tag); };

  std::vector<double> resumedAfter;
  int tag = 0;
  for (int r = 0; r < restarts; ++r) {
    // A few presses through the live server first, then the crash.
    for (int i = 0; i < 5; ++i, Sleep(kPressEveryMs)) press(tag++ % kTags);
    // Every arrival from here on came after the kill: lircd's pipe to
    // LircLink is gone with it.
    const size_t before = ArrivalsOnceSettled(log, 0, 0, 0, 200).size();
    const int64_t killed = Now();
    if (!server.Server("kill") || !server.Server("start")) {
      std::fprintf(stderr, "lircd_storm: lircd could not be restarted\n");
      break;
    }
    bool resumed = false;
    // The presser's own connection died with lircd: it connects again, and
    // presses go on until one reaches the program.
    while (Seconds(Now() - killed) < kGiveUpSeconds) {
      if (!presser.Connected()) presser.Reconnect();
      press(tag++ % kTags);
      Sleep(kPressEveryMs);
      const std::vector<Arrival> arrivals = Arrivals(log);
      if (arrivals.size() > before) {
        resumedAfter.push_back(Seconds(arrivals[before].Time - killed));
        resumed = true;
        break;
      }
    }
    std::printf("restart %d: %s\n", r + 1,
                resumed ? (std::to_string(resumedAfter.back()) + " s").c_str() : "never resumed");
    std::fflush(stdout);
  }
  CloseLoggers();
  std::sort(resumedAfter.begin(), resumedAfter.end());
  const double median = resumedAfter.empty() ? 0 : resumedAfter[resumedAfter.size() / 2];
  const double longest = resumedAfter.empty() ? 0 : resumedAfter.back();
  std::printf("storm: %d restarts, %zu resumed, median %.2f s, max %.2f s\n", restarts, resumedAfter.size(), median,
              longest);
  return resumedAfter.size() == static_cast<size_t>(restarts) ? 0 : 1;
}
