#include "host/tests/bench/bench_rig.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "testsupport/build_paths.h"
#include "testsupport/message_pump.h"
#include "testsupport/tuner_plugin_harness.h"

namespace bench_rig {

int64_t Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double Milliseconds(int64_t ticks) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// When each key-down of a bench key reached the logger whose log is at
// path, and the tag of its press.
std::vector<Arrival> Arrivals(const std::string& logPath) {
  std::vector<Arrival> arrivals;
  std::ifstream lines(logPath + ".times");
  int64_t time = 0;
  std::string down;
  int key = 0;
  while (lines >> time >> down >> key) {
    if (key >= kFirstKey && key < kFirstKey + kTags) arrivals.push_back({time, key - kFirstKey});
  }
  return arrivals;
}

Tally TallyArrivals(const std::vector<int64_t>& sent, const std::vector<Arrival>& arrived) {
  Tally tally;
  tally.Sent = static_cast<int>(sent.size());
  size_t next = 0;
  for (const Arrival& arrival : arrived) {
    size_t k = next;
    while (k < sent.size() && static_cast<int>(k % kTags) != arrival.Tag) ++k;
    if (k == sent.size() || sent[k] > arrival.Time) {
      ++tally.Duplicated;
      continue;
    }
    tally.DelaysMs.push_back(Milliseconds(arrival.Time - sent[k]));
    next = k + 1;
  }
  tally.Lost = tally.Sent - static_cast<int>(tally.DelaysMs.size());
  return tally;
}

std::vector<Arrival> ArrivalsOnceSettled(const std::string& logPath, size_t before, size_t expected, unsigned waitMs,
                                         unsigned quietMs) {
  WaitUntil([&] { return Arrivals(logPath).size() >= before + expected; }, waitMs);
  size_t count = Arrivals(logPath).size();
  // Until a whole quiet period passes without a new arrival (bounded too).
  for (int round = 0; round < 10; ++round) {
    if (!WaitUntil([&] { return Arrivals(logPath).size() != count; }, quietMs)) break;
    count = Arrivals(logPath).size();
  }
  std::vector<Arrival> arrived = Arrivals(logPath);
  arrived.erase(arrived.begin(), arrived.begin() + static_cast<std::ptrdiff_t>(std::min(before, arrived.size())));
  return arrived;
}

double NearestRankPercentile(const std::vector<double>& sorted, int percent) {
  if (sorted.empty()) return 0;
  const size_t rank = (sorted.size() * static_cast<size_t>(percent) + 99) / 100;  // ceil
  return sorted[std::max<size_t>(rank, 1) - 1];
}

LircdPresser::LircdPresser() {
  WSADATA wsa;
  WSAStartup(MAKEWORD(2, 2), &wsa);
  Reconnect();
}

LircdPresser::~LircdPresser() {
  Close();
  WSACleanup();
}

void LircdPresser::Close() {
  if (socket_ != INVALID_SOCKET) closesocket(socket_);
  socket_ = INVALID_SOCKET;
  connected_ = false;
}

bool LircdPresser::Reconnect() {
  Close();
  socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(8765);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connected_ = connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  u_long nonBlocking = 1;
  ioctlsocket(socket_, FIONBIO, &nonBlocking);
  return connected_;
}

bool LircdPresser::Press(int tag) {
  if (!connected_) return false;
  char command[128];
  const int length = std::snprintf(command, sizeof command, "SIMULATE %016x 00 %s kestrum-demo\n", kFirstCode + tag,
                                   kDemoButtons[tag]);
  const bool sent = send(socket_, command, length, 0) == length;
  // lircd answers every command, and sends this client the line too.
  char discard[1024];
  int received = 0;
  while ((received = recv(socket_, discard, sizeof discard, 0)) > 0) {
  }
  // A closed connection (lircd gone) reads as 0; a live one with nothing
  // waiting fails with WSAEWOULDBLOCK.
  if (!sent || received == 0 || (received < 0 && WSAGetLastError() != WSAEWOULDBLOCK)) connected_ = false;
  return sent && connected_;
}

void CloseLoggers() {
  while (HWND logger = FindWindowA("KestrumTestKeyLogger", nullptr)) {
    PostMessageA(logger, WM_CLOSE, 0, 0);
    if (!WaitUntil([&] { return !IsWindow(logger); }, 5000)) break;
  }
}

bool LoggerReady(const std::string& logPath) {
  return WaitUntil(
      [&] {
        std::ifstream log(logPath);
        std::stringstream text;
        text << log.rdbuf();
        return text.str().find("ready") != std::string::npos;
      },
      10000);
}

// The menu entry of the bench: the key logger, each bench button sending its key.
std::string BenchEntry(const KestrumFolder& folder, int firstCode) {
  std::string entry = "[Bench]\r\nExeFileName=" + folder.Path("apps\\logger.exe") + "\r\n";
  for (int tag = 0; tag < kTags; ++tag) {
    entry += std::to_string(firstCode + tag) + "=" + std::to_string(kFirstKey + tag) + "\r\n";
  }
  return entry;
}

void UseLircLinkWithBenchEntry(const KestrumFolder& folder) {
  CopyFileA((StageDir() + "\\Drivers\\LircLink.dll").c_str(), folder.Path("Drivers\\LircLink.dll").c_str(), TRUE);
  // The demo remote's menu buttons stand where the test plug-ins' do.
  folder.StoreMenuButtons("WinLirc");
  folder.Write("Drivers\\WinLirc\\DuMenu.ini", BenchEntry(folder));
}

std::string StartLoggerThroughMenu(KestrumProcess& kestrum, const std::string& loggerPath) {
  HWND menu = kestrum.WaitForMenuWindow();
  if (!menu) return "";
  // Start-up is over once the menu has its row.
  if (!WaitUntil([&] { return !kestrum.MenuRowTexts().empty(); }, 10000)) return "";
  PressButton(kShowCode);
  if (!WaitForVisible(menu, true, 10000)) return "";
  PressButton(kSelectCode);
  const std::string log = loggerPath + ".log";
  return LoggerReady(log) ? log : "";
}

// Presses until one arrives, so that every connection is up before timing.
bool WarmUp(const std::string& logPath, const std::function<bool(int tag)>& press) {
  const size_t before = Arrivals(logPath).size();
  for (int attempt = 0; attempt < 50; ++attempt) {
    if (!press(0)) return false;
    if (WaitUntil([&] { return Arrivals(logPath).size() > before; }, 200)) {
      // The other warm-up presses still on their way come in before anything
      // is counted: until none has come for half a second.
      ArrivalsOnceSettled(logPath, before, 0, 0, 500);
      return true;
    }
  }
  return false;
}

LircdKeyRig::LircdKeyRig(const std::string& descriptionPath) : lirc_(HKEY_LOCAL_MACHINE, "Software\\Lirc") {
  lirc_.SetText("conf", descriptionPath);
  const std::string logger = folder_.AddProgram("key_logger", "apps\\logger.exe");
  UseLircLinkWithBenchEntry(folder_);
  kestrum_ = std::make_unique<KestrumProcess>(folder_);
  log_ = StartLoggerThroughMenu(*kestrum_, logger);
  ready_ = !log_.empty() && presser_.Connected() && WarmUp(log_, [this](int tag) { return presser_.Press(tag); });
}

}  // namespace bench_rig
