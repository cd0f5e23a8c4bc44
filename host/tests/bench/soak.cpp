// A long stream of presses through Debian's lircd and LircLink into a program
// that Kestrum started, counted key by key, with Kestrum's handles, USER and
// GDI objects and memory sampled as it goes. Not a test: run it with
// scripts/soak.sh, which owns lircd.
//   soak <presses> <lircd remote description, as a Windows path> [per second]
//        [--drop-press=K]
// --drop-press leaves press K unsent while counting it as sent: a run that
// must report one press lost, to check the check.
// Memory is the working set; -1 in a sample means the system could not tell.
// Its last line:
//   soak: N presses, L lost, D duplicated, handles A->B, user A->B, gdi A->B, memory A->B KiB
// It exits 1 when a press was lost or duplicated, a press could not be
// handed to lircd, or Kestrum is no longer running at the end.
#include <winsock2.h>
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/tests/bench/bench_rig.h"
#include "testsupport/tuner_plugin_harness.h"

using namespace bench_rig;

namespace {

constexpr int kSampleEvery = 10000;

struct Sample {
  long long Handles = -1;  // -1: the system could not tell
  long long User = -1;
  long long Gdi = -1;
  long long MemoryKiB = -1;     // the working set
  long long CommittedKiB = -1;  // private bytes, as the system counts them
};

Sample SampleOf(HANDLE process) {
  Sample sample;
  // A running process always holds some handles, USER objects (the menu
  // window) and GDI objects (its fonts and brushes): a system that keeps no
  // count answers 0, so 0 means "cannot tell".
  DWORD handles = 0;
  if (GetProcessHandleCount(process, &handles) && handles > 0) sample.Handles = handles;
  if (const DWORD user = GetGuiResources(process, GR_USEROBJECTS)) sample.User = user;
  if (const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS)) sample.Gdi = gdi;
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, &memory, sizeof memory)) {
    sample.MemoryKiB = static_cast<long long>(memory.WorkingSetSize / 1024);
    sample.CommittedKiB = static_cast<long long>(memory.PagefileUsage / 1024);
  }
  return sample;
}

std::string Change(const char* name, long long first, long long last, const char* unit = "") {
  if (first < 0 || last < 0) return std::string(name) + " not reported by this system";
  return std::string(name) + " " + std::to_string(first) + "->" + std::to_string(last) + unit;
}

void PrintSample(int pressed, const Sample& s) {
  std::printf("after %d presses: handles %lld, user %lld, gdi %lld, working set %lld KiB, committed %lld KiB\n",
              pressed, s.Handles, s.User, s.Gdi, s.MemoryKiB, s.CommittedKiB);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  int dropPress = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.rfind("--drop-press=", 0) == 0) {
      dropPress = std::atoi(argument.c_str() + 13);
    } else {
      arguments.push_back(argument);
    }
  }
  if (arguments.size() < 2) {
    std::fprintf(stderr, "usage: soak <presses> <lircd remote description> [per second] [--drop-press=K]\n");
    return 2;
  }
  const int presses = std::max(1, std::atoi(arguments[0].c_str()));
  const int perSecond = arguments.size() > 2 ? std::max(1, std::atoi(arguments[2].c_str())) : 50;
  LircdKeyRig rig(arguments[1]);
  if (!rig.Ready()) {
    std::fprintf(stderr, "soak: Kestrum, the logger or lircd did not come up\n");
    return 1;
  }
  const std::string& log = rig.Log();
  KestrumProcess& kestrum = rig.Kestrum();
  const size_t warmUpArrivals = Arrivals(log).size();
  const Sample first = SampleOf(kestrum.Handle());
  PrintSample(0, first);

  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<int64_t> sent;
  sent.reserve(static_cast<size_t>(presses));
  int failedSends = 0;
  const int64_t start = Now();
  for (int i = 0; i < presses; ++i) {
    const int64_t due = start + frequency.QuadPart * i / perSecond;
    while (Now() < due) Sleep(1);
    sent.push_back(Now());
    if (i != dropPress && !rig.Press(i % kTags)) ++failedSends;
    if ((i + 1) % kSampleEvery == 0) PrintSample(i + 1, SampleOf(kestrum.Handle()));
  }
  const std::vector<Arrival> arrived = ArrivalsOnceSettled(log, warmUpArrivals, sent.size());
  const Sample last = SampleOf(kestrum.Handle());
  const bool running = kestrum.Running();
  const Tally tally = TallyArrivals(sent, arrived);
  CloseLoggers();
  if (failedSends > 0) std::printf("%d presses could not be handed to lircd\n", failedSends);
  if (!running) std::printf("Kestrum is no longer running (exit code %lu)\n", kestrum.ExitCode());
  std::printf("soak: %d presses, %d lost, %d duplicated, %s, %s, %s, %s\n", presses, tally.Lost, tally.Duplicated,
              Change("handles", first.Handles, last.Handles).c_str(), Change("user", first.User, last.User).c_str(),
              Change("gdi", first.Gdi, last.Gdi).c_str(),
              Change("memory", first.MemoryKiB, last.MemoryKiB, " KiB").c_str());
  return tally.Lost == 0 && tally.Duplicated == 0 && failedSends == 0 && running ? 0 : 1;
}
