// A long stream of presses through Debian's lircd and LircLink into a program
// that Kestrum started, counted key by key, with Kestrum's handles, USER and
// GDI objects and memory sampled as it goes. Not a test: run it with
// scripts/soak.sh, which owns lircd.
//   soak <presses> <lircd remote description, as a Windows path> [per second]
// Memory is the working set; -1 in a sample means the system could not tell.
// Its last line:
//   soak: N presses, L lost, D duplicated, handles A->B, user A->B, gdi A->B, memory A->B KiB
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
  if (argc < 3) {
    std::fprintf(stderr, "usage: soak <presses> <lircd remote description> [per second]\n");
    return 2;
  }
  const int presses = std::max(1, std::atoi(argv[1]));
  const int perSecond = argc > 3 ? std::max(1, std::atoi(argv[3])) : 50;
  LircdKeyRig rig(argv[2]);
  if (!rig.Ready()) {
    std::fprintf(stderr, "soak: Kestrum, the logger or lircd did not come up\n");
    return 1;
  }
  const std::string& log = rig.Log();
  KestrumProcess& kestrum = rig.Kestrum();
  const auto press = [&](int tag) { return rig.Press(tag); };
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
    if (!press(i % kTags)) ++failedSends;
    if ((i + 1) % kSampleEvery == 0) PrintSample(i + 1, SampleOf(kestrum.Handle()));
  }
  Sleep(3000);
  const Sample last = SampleOf(kestrum.Handle());

  // Presses cannot overtake each other: an arrival belongs to the first
  // press of its tag after the last one paired; presses passed over were
  // lost, arrivals no press accounts for are duplicates.
  std::vector<Arrival> arrived = Arrivals(log);
  arrived.erase(arrived.begin(), arrived.begin() + static_cast<std::ptrdiff_t>(std::min(warmUpArrivals, arrived.size())));
  int paired = 0, duplicated = 0;
  size_t next = 0;
  for (const Arrival& arrival : arrived) {
    size_t k = next;
    while (k < sent.size() && static_cast<int>(k % kTags) != arrival.Tag) ++k;
    if (k == sent.size() || sent[k] > arrival.Time) {
      ++duplicated;
      continue;
    }
    ++paired;
    next = k + 1;
  }
  CloseLoggers();
  if (failedSends > 0) std::printf("%d presses could not be handed to lircd\n", failedSends);
  std::printf("soak: %d presses, %d lost, %d duplicated, %s, %s, %s, %s\n", presses, presses - paired, duplicated,
              Change("handles", first.Handles, last.Handles).c_str(), Change("user", first.User, last.User).c_str(),
              Change("gdi", first.Gdi, last.Gdi).c_str(),
              Change("memory", first.MemoryKiB, last.MemoryKiB, " KiB").c_str());
  return 0;
}
