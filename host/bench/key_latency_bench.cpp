// How long a remote press takes to reach a started program as a keystroke,
// and how many presses are lost, at a given press rate. Not a test: run it
// with scripts/bench-keys.sh and compare numbers between versions.
//
// Each press is a "DU_Message" broadcast, as a plug-in posts it; the started
// program is the test key logger, which notes when each key-down arrived.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/kestrum_process.h"

namespace {

constexpr uint32_t kShowCode = 28, kSelectCode = 34, kBenchButton = 0;

double Milliseconds(int64_t ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

int64_t Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

std::vector<int64_t> ArrivalTimes(const KestrumFolder& folder) {
  std::vector<int64_t> times;
  std::istringstream lines(folder.Read("apps\\logger.exe.log.times"));
  int64_t time = 0;
  std::string down, key;
  while (lines >> time >> down >> key) {
    if (key == "65") times.push_back(time);
  }
  return times;
}

void RunAtRate(const KestrumFolder& folder, int presses, int perSecond) {
  const size_t before = ArrivalTimes(folder).size();
  std::vector<int64_t> sent;
  const int64_t start = Now();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  for (int i = 0; i < presses; ++i) {
    const int64_t due = start + frequency.QuadPart * i / perSecond;
    while (Now() < due) Sleep(1);
    sent.push_back(Now());
    PressButton(kBenchButton);
  }
  Sleep(2000);
  std::vector<int64_t> arrived = ArrivalTimes(folder);
  arrived.erase(arrived.begin(), arrived.begin() + static_cast<std::ptrdiff_t>(before));
  // Presses cannot overtake each other, so the k-th arrival is the k-th press
  // that arrived; lost presses are counted, their delays are not.
  std::vector<double> delays;
  for (size_t k = 0; k < arrived.size() && k < sent.size(); ++k) delays.push_back(Milliseconds(arrived[k] - sent[k]));
  std::sort(delays.begin(), delays.end());
  const double median = delays.empty() ? 0 : delays[delays.size() / 2];
  const double p99 = delays.empty() ? 0 : delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
  std::printf("%3d presses/s: %d sent, %zu arrived, %d lost; delay median %.1f ms, 99th percentile %.1f ms\n",
              perSecond, presses, arrived.size(), presses - static_cast<int>(arrived.size()), median, p99);
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  KestrumFolder folder;
  folder.AddPlugin("plugin_alpha");
  folder.StoreMenuButtons("Alpha");
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  folder.Write("Drivers\\Alpha\\DuMenu.ini", "[Bench]\r\nExeFileName=" + logger + "\r\nVisible=1\r\n0=65\r\n");
  KestrumProcess kestrum(folder);
  HWND menu = kestrum.WaitForMenuWindow();
  if (!menu) {
    std::fprintf(stderr, "Kestrum did not start\n");
    return 1;
  }
  PressButton(kShowCode);
  if (!WaitForVisible(menu, true, 10000)) return 1;
  PressButton(kSelectCode);
  if (!WaitUntil([&] { return folder.Read("apps\\logger.exe.log").find("ready") != std::string::npos; }, 10000)) {
    std::fprintf(stderr, "the key logger did not start\n");
    return 1;
  }
  Sleep(1000);
  RunAtRate(folder, presses, 10);
  RunAtRate(folder, presses, 50);
  HWND window = FindWindowA("KestrumTestKeyLogger", nullptr);
  if (window) PostMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}
