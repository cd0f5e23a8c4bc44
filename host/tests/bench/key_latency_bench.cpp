// How long a remote press takes to reach a started program as a keystroke,
// and how many presses are lost, at 10 and at 50 presses a second; each
// figure beside its floor, measured in the same run: a minimal relay
// (key_relay_floor) that does nothing but turn the same presses into the same
// keystroke. Not a test: run it with scripts/bench-keys.sh.
//
// Two paths:
//   broadcast  a "DU_Message" broadcast, as a tuner plug-in posts it; the
//              floor is a window that relays it;
//   lircd      a SIMULATE command to Debian's lircd on 127.0.0.1:8765 (what
//              irsend sends), which lircd turns into a line for its clients:
//              LircLink inside Kestrum, or the floor's own client. Three
//              floors: "client", a client that waits in recv and sends the
//              key; "client+hops", a client with the hops that the plug-in
//              contract puts between lircd and a host: notifications
//              through a window, and the "DU_Message" broadcast; and
//              "client+broadcast", the broadcast alone, posted by a client
//              that waits in recv: the least any host of the contract pays;
//   hid        a key typed on a remote (SendInput, marked as the HID remote
//              plug-in's test build counts it, with Wine's keyboard named
//              as a Flirc; test_seam.h) to the plug-in inside Kestrum; the
//              floor is a window that takes the key as raw input and
//              relays it; a second floor, "raw-input+broadcast", adds the
//              "DU_Message" broadcast from a thread, as the plug-in
//              contract makes every receiver post it;
//   phone      a press frame on the phone remote's WebSocket, from a client
//              that paired with the code of the pairing window as a phone's
//              page does; the floor is a WebSocket server that turns each
//              press frame into the key.
// The started program is the test key logger, which notes on the performance
// counter (shared by all processes) when each key-down arrived. The presses
// cycle through ten buttons, each sending a key of its own, so that every
// arrival is paired with the press it came from, lost presses or not.
// Kestrum and its floors take turns in blocks (each block a fresh start of
// each), so that a slow spell of the machine falls on both; the table gives
// the figures over all blocks and the spread of the blocks' medians. p99 is
// the nearest-rank percentile of the samples counted in column n.
// It exits 1 when Kestrum lost or duplicated a press, or ended during a run.
//   key_latency_bench <presses per rate> [<lircd remote description, as a
//   Windows path>: also the lircd path, which needs lircd running]
// KESTRUM_BENCH_PATHS, a list such as "hid,lircd", measures only the paths
// named (all of them without it).
#include <winsock2.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/tests/bench/bench_rig.h"
#include "host/tests/bench/phone_socket.h"
#include "host/tests/support/kestrum_process.h"
#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/test_seam.h"
#include "plugins/phoneremote/phone_buttons.h"
#include "testsupport/build_paths.h"
#include "testsupport/tuner_plugin_harness.h"

using namespace bench_rig;

namespace {

constexpr int kRates[] = {10, 50};
constexpr int kBlocks = 4;
using Press = std::function<bool(int tag)>;
// One start of a contender (Kestrum or a floor): a run at each rate.
using Measure = std::function<bool(int presses, std::vector<Tally>& perRate)>;

// Set once Kestrum is found gone after a run: the benchmark then fails.
bool kestrumEnded = false;

Tally RunAtRate(const std::string& logPath, int presses, int perSecond, const Press& press) {
  const size_t before = Arrivals(logPath).size();
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<int64_t> sent;  // press k has tag k % kTags
  const int64_t start = Now();
  for (int i = 0; i < presses; ++i) {
    const int64_t due = start + frequency.QuadPart * i / perSecond;
    while (Now() < due) Sleep(1);
    sent.push_back(Now());
    press(i % kTags);
  }
  return TallyArrivals(sent, ArrivalsOnceSettled(logPath, before, sent.size()));
}

// A process started for the floor's measurement, ended with it.
class Started {
 public:
  explicit Started(std::string commandLine) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
      process_.reset(info.hProcess);
      CloseHandle(info.hThread);
    }
  }
  ~Started() {
    if (!process_) return;
    TerminateProcess(process_.get(), 0);
    WaitForSingleObject(process_.get(), 5000);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  bool Running() const { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

 private:
  KernelHandle process_;
};

// Kestrum with the receiver set up by addReceiver, its one entry the key
// logger with the bench keys on their buttons, started by the remote.
// Every rate through a Kestrum whose logger is ready; false when Kestrum
// ended on the way, which the run's exit status reports.
bool RunRatesThrough(KestrumProcess& kestrum, const std::string& log, int presses, const Press& press,
                     std::vector<Tally>& perRate) {
  for (int rate : kRates) perRate.push_back(RunAtRate(log, presses, rate, press));
  CloseLoggers();
  if (!kestrum.Running()) {
    std::fprintf(stderr, "Kestrum ended during the run (exit code %lu)\n", kestrum.ExitCode());
    kestrumEnded = true;
    return false;
  }
  return true;
}

bool MeasureKestrum(int presses, const std::function<void(KestrumFolder&)>& addReceiver, const Press& press,
                    std::vector<Tally>& perRate) {
  KestrumFolder folder;
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  addReceiver(folder);
  KestrumProcess kestrum(folder);
  const std::string log = StartLoggerThroughMenu(kestrum, logger);
  if (log.empty() || !WarmUp(log, press)) return false;
  return RunRatesThrough(kestrum, log, presses, press, perRate);
}

// The floor: the key logger started directly, and the relay in mode.
bool MeasureFloor(int presses, const char* mode, const Press& press, std::vector<Tally>& perRate,
                  int keyBase = kFirstKey - kFirstCode, const std::string& moreArguments = "") {
  KestrumFolder folder;
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  Started program("\"" + logger + "\"");
  const std::string log = logger + ".log";
  if (!LoggerReady(log)) return false;
  Started relay("\"" + TestPluginDir() + "\\key_relay_floor.exe\" " + mode + " " + std::to_string(keyBase) +
                moreArguments);
  if (!relay.Running() || !WarmUp(log, press)) return false;
  for (int rate : kRates) perRate.push_back(RunAtRate(log, presses, rate, press));
  CloseLoggers();
  return true;
}

// A contender's figures at one rate over all its blocks.
struct Summary {
  std::vector<double> Delays;  // sorted once complete
  int Sent = 0;
  int Lost = 0;
  int Duplicated = 0;
  std::vector<double> BlockMedians;
};

struct Contender {
  std::string Name;
  Measure Run;
  std::vector<Summary> PerRate = std::vector<Summary>(std::size(kRates));
};

// Each contender in turn, block after block; false when one could not be
// measured.
bool MeasureInBlocks(int presses, std::vector<Contender>& contenders) {
  const int perBlock = std::max(1, presses / kBlocks);
  for (int block = 0; block < kBlocks; ++block) {
    for (Contender& contender : contenders) {
      std::vector<Tally> perRate;
      if (!contender.Run(perBlock, perRate) || perRate.size() != std::size(kRates)) {
        std::fprintf(stderr, "%s could not be measured in block %d\n", contender.Name.c_str(), block + 1);
        return false;
      }
      for (size_t i = 0; i < perRate.size(); ++i) {
        Summary& summary = contender.PerRate[i];
        Tally& tally = perRate[i];
        summary.Sent += tally.Sent;
        summary.Lost += tally.Lost;
        summary.Duplicated += tally.Duplicated;
        std::sort(tally.DelaysMs.begin(), tally.DelaysMs.end());
        if (!tally.DelaysMs.empty()) summary.BlockMedians.push_back(NearestRankPercentile(tally.DelaysMs, 50));
        summary.Delays.insert(summary.Delays.end(), tally.DelaysMs.begin(), tally.DelaysMs.end());
      }
    }
  }
  for (Contender& contender : contenders) {
    for (Summary& summary : contender.PerRate) std::sort(summary.Delays.begin(), summary.Delays.end());
  }
  return true;
}

std::string Spread(const std::vector<double>& medians) {
  if (medians.empty()) return "-";
  const auto [low, high] = std::minmax_element(medians.begin(), medians.end());
  char text[48];
  std::snprintf(text, sizeof text, "%.2f-%.2f", *low, *high);
  return text;
}

void PrintHeader() {
  std::printf(
      "| path | rate | measured | n | median | p99 | max | lost | dup | block medians |"
      " floor | n | median | p99 | max | lost | dup | block medians | ratio median | ratio p99 |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

// One line per rate: the measured contender beside the floor.
void Report(const char* path, const Contender& measured, const Contender& floor) {
  for (size_t i = 0; i < std::size(kRates); ++i) {
    std::printf("| %s | %d/s ", path, kRates[i]);
    double medians[2] = {}, p99s[2] = {};
    int which = 0;
    for (const Contender* contender : {&measured, &floor}) {
      const Summary& s = contender->PerRate[i];
      medians[which] = NearestRankPercentile(s.Delays, 50);
      p99s[which] = NearestRankPercentile(s.Delays, 99);
      std::printf("| %s | %zu | %.2f | %.2f | %.2f | %d | %d | %s ", contender->Name.c_str(), s.Delays.size(),
                  medians[which], p99s[which], s.Delays.empty() ? 0.0 : s.Delays.back(), s.Lost, s.Duplicated,
                  Spread(s.BlockMedians).c_str());
      ++which;
    }
    std::printf("| %.2f | %.2f |\n", medians[1] > 0 ? medians[0] / medians[1] : 0.0,
                p99s[1] > 0 ? p99s[0] / p99s[1] : 0.0);
  }
  std::fflush(stdout);
}

// Whether Kestrum lost or duplicated a press on this path.
bool KestrumFaulted(const char* path, const Contender& kestrum) {
  bool faulted = false;
  for (size_t i = 0; i < std::size(kRates); ++i) {
    const Summary& s = kestrum.PerRate[i];
    if (s.Lost > 0 || s.Duplicated > 0) {
      std::fprintf(stderr, "%s, %d/s: Kestrum lost %d and duplicated %d of %d presses\n", path, kRates[i], s.Lost,
                   s.Duplicated, s.Sent);
      faulted = true;
    }
  }
  return faulted;
}

// Measures the path's contenders (Kestrum first) in blocks and reports
// Kestrum beside each floor; false when the path failed.
bool MeasurePath(const char* path, int presses, std::vector<Contender> contenders) {
  if (!MeasureInBlocks(presses, contenders)) {
    std::fprintf(stderr, "the %s path could not be measured\n", path);
    return false;
  }
  for (size_t i = 1; i < contenders.size(); ++i) Report(path, contenders[0], contenders[i]);
  // How much of the gap to the plain relay the broadcast alone makes: the
  // last floor of a path with several is the contract's least.
  if (contenders.size() > 2) Report(path, contenders.back(), contenders[1]);
  return !KestrumFaulted(path, contenders[0]);
}

// A remote's key: F13 onwards, which the HID remote plug-in's buttons F13
// onwards stand for, marked as typed on a remote.
bool TypeOnRemote(int tag) {
  INPUT inputs[2] = {};
  for (INPUT& input : inputs) {
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(VK_F13 + tag);
    input.ki.dwExtraInfo = test_seam::kTyped;
  }
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return SendInput(2, inputs, sizeof(INPUT)) == 2;
}

// The phone remote's ports for the benchmark: Kestrum's, then the floor's.
uint16_t PhonePort(int which) { return static_cast<uint16_t>(43000 + GetCurrentProcessId() % 1000 * 2 + which); }

// A phone's page: one WebSocket, connected as soon as the server listens.
class PhonePage {
 public:
  explicit PhonePage(uint16_t port) : port_(port) {}
  bool Connect() {
    for (int attempt = 0; attempt < 50 && !(socket_ && socket_->Open()); ++attempt) {
      if (attempt > 0) Sleep(100);
      socket_ = std::make_unique<PhoneSocket>(port_);
    }
    return socket_->Open();
  }
  bool Send(const std::string& text) { return (socket_ && socket_->Open()) || Connect() ? socket_->Send(text) : false; }
  std::string Read() { return socket_ ? socket_->Read() : std::string(); }
  // The bench button of tag: the phone's buttons 10 to 19 steer no menu.
  bool Press(int tag) { return Send("press " + std::string(kPhoneButtonNames[kFirstCode + tag])); }

 private:
  uint16_t port_;
  std::unique_ptr<PhoneSocket> socket_;
};

HWND ChildWithId(HWND parent, int id) {
  HWND found = nullptr;
  std::pair<int, HWND*> search{id, &found};
  EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<std::pair<int, HWND*>*>(data);
        if (GetDlgCtrlID(child) != s->first) return TRUE;
        *s->second = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return found;
}

// The code the pairing window shows once the settings window's "Pair a
// phone..." (control 211) has opened it, and the window, which withdraws
// the code when it closes; an empty code when it did not show.
std::string PairingCode(KestrumProcess& kestrum, HWND& pairing) {
  const HWND settings = kestrum.FindWindowOfClass("TFormx");
  const HWND button = settings ? ChildWithId(settings, 211) : nullptr;
  if (!button) return "";
  PostMessageW(settings, WM_COMMAND, MAKEWPARAM(211, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  pairing = kestrum.WaitForWindowOfClass("KestrumPhonePairing", 10000);
  std::string code;
  WaitUntil(
      [&] {
        wchar_t text[32] = {};
        GetDlgItemTextW(pairing, 102, text, 32);
        code.clear();
        for (const wchar_t* c = text; *c; ++c) {
          if (*c >= L'0' && *c <= L'9') code += static_cast<char>(*c);
        }
        return code.size() == 6;
      },
      10000);
  return code;
}

// Kestrum with the phone remote; the bench's phone pairs, shows the menu
// and starts the logger with its own Menu and OK.
bool MeasurePhoneKestrum(int presses, std::vector<Tally>& perRate) {
  KestrumFolder folder;
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  const uint16_t port = PhonePort(0);
  if (!CopyFileA((StageDir() + "\\Drivers\\PhoneRemote.dll").c_str(), folder.Path("Drivers\\PhoneRemote.dll").c_str(),
                 TRUE))
    return false;
  folder.Write("Drivers\\Phone remote\\PhoneRemote.ini", "[Server]\r\nPort=" + std::to_string(port) + "\r\n");
  folder.Write("Drivers\\Phone remote\\DuMenu.ini", BenchEntry(folder));
  folder.StoreMenuButtons("Phone remote", PhoneButtonCode("Up"), PhoneButtonCode("Down"), PhoneButtonCode("OK"),
                          PhoneButtonCode("Menu"));
  KestrumProcess kestrum(folder);
  const HWND menu = kestrum.WaitForMenuWindow();
  if (!menu || !WaitUntil([&] { return !kestrum.MenuRowTexts().empty(); }, 10000)) return false;
  HWND pairing = nullptr;
  const std::string code = PairingCode(kestrum, pairing);
  PhonePage phone(port);
  const bool paired = !code.empty() && phone.Send("pair " + code + " bench") && phone.Read().rfind("paired ", 0) == 0;
  if (pairing) PostMessageW(pairing, WM_CLOSE, 0, 0);
  if (!paired) return false;
  if (!kestrum.Settle() || !phone.Send("press Menu") || !WaitForVisible(menu, true, 10000)) return false;
  if (!kestrum.Settle() || !phone.Send("press OK")) return false;
  const std::string log = logger + ".log";
  const Press press = [&](int tag) { return phone.Press(tag); };
  if (!LoggerReady(log) || !WarmUp(log, press)) return false;
  return RunRatesThrough(kestrum, log, presses, press, perRate);
}

// Whether the path is among those KESTRUM_BENCH_PATHS names (all are
// without it).
bool Wanted(const std::string& path) {
  char names[256] = {};
  const DWORD length = GetEnvironmentVariableA("KESTRUM_BENCH_PATHS", names, sizeof names);
  if (length == 0 || length >= sizeof names) return true;
  std::stringstream list(names);
  for (std::string name; std::getline(list, name, ',');) {
    if (name == path) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const std::string lircdConf = argc > 2 ? argv[2] : "";
  std::printf("%d presses per rate in %d blocks; delays in ms from the press to the key-down at the program\n", presses,
              kBlocks);
  PrintHeader();
  std::fflush(stdout);
  bool ok = true;

  const Press broadcast = [](int tag) {
    PressButton(static_cast<uint32_t>(kFirstCode + tag));
    return true;
  };
  const auto alpha = [](KestrumFolder& folder) {
    folder.AddPlugin("plugin_alpha");
    folder.StoreMenuButtons("Alpha");
    folder.Write("Drivers\\Alpha\\DuMenu.ini", BenchEntry(folder));
  };
  if (Wanted("broadcast")) {
    ok &= MeasurePath(
        "broadcast", presses,
        {{"Kestrum", [&](int n, std::vector<Tally>& r) { return MeasureKestrum(n, alpha, broadcast, r); }},
         {"relay", [&](int n, std::vector<Tally>& r) { return MeasureFloor(n, "broadcast", broadcast, r); }}});
  }

  // The HID remote plug-in's test build; the menu's buttons are its buttons
  // 35, 33, 34 and 28, whose codes are their indices.
  SetEnvironmentVariableA(
      test_seam::kKeyboardNameVariable,
      "\\\\?\\HID#VID_20A0&PID_0006&MI_00#8&1a2b3c4d&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}");
  const auto hidRemote = [](KestrumFolder& folder) {
    folder.AddPlugin("HidRemoteTestSeam");
    folder.StoreMenuButtons("HID remote");
    folder.Write("Drivers\\HID remote\\DuMenu.ini", BenchEntry(folder, kF13));
  };
  if (Wanted("hid")) {
    ok &= MeasurePath(
        "hid", presses,
        {{"Kestrum", [&](int n, std::vector<Tally>& r) { return MeasureKestrum(n, hidRemote, TypeOnRemote, r); }},
         {"raw-input relay",
          [&](int n, std::vector<Tally>& r) {
            return MeasureFloor(n, "raw-input", TypeOnRemote, r, kFirstKey - VK_F13);
          }},
         {"raw-input+broadcast", [&](int n, std::vector<Tally>& r) {
            return MeasureFloor(n, "raw-input-broadcast", TypeOnRemote, r, kFirstKey - VK_F13);
          }}});
  }

  // Each block's relay is a new server: a new page connects to it.
  if (Wanted("phone")) {
    ok &= MeasurePath("phone", presses,
                      {{"Kestrum", [&](int n, std::vector<Tally>& r) { return MeasurePhoneKestrum(n, r); }},
                       {"websocket relay", [&](int n, std::vector<Tally>& r) {
                          PhonePage relayClient(PhonePort(1));
                          const Press relayPress = [&](int tag) { return relayClient.Press(tag); };
                          return MeasureFloor(n, "phone", relayPress, r, kFirstKey - kFirstCode,
                                              " " + std::to_string(PhonePort(1)));
                        }}});
  }

  if (!lircdConf.empty() && Wanted("lircd")) {
    LircdPresser lircd;
    const Press simulate = [&](int tag) { return lircd.Press(tag); };
    ScopedRegistryKey lirc(HKEY_LOCAL_MACHINE, "Software\\Lirc");
    lirc.SetText("conf", lircdConf);
    const auto lircLink = [](KestrumFolder& folder) { UseLircLinkWithBenchEntry(folder); };
    const auto floorOf = [&](const char* mode) {
      return [&simulate, mode](int n, std::vector<Tally>& r) { return MeasureFloor(n, mode, simulate, r); };
    };
    if (!lircd.Connected()) {
      std::fprintf(stderr, "the lircd path could not be measured (is lircd listening on 127.0.0.1:8765?)\n");
      ok = false;
    } else {
      ok &= MeasurePath(
          "lircd", presses,
          {{"Kestrum", [&](int n, std::vector<Tally>& r) { return MeasureKestrum(n, lircLink, simulate, r); }},
           {"client", floorOf("lircd")},
           {"client+hops", floorOf("lircd-notified")},
           {"client+broadcast", floorOf("lircd-broadcast")}});
    }
  }
  if (kestrumEnded) std::fprintf(stderr, "FAILED: Kestrum ended during a run\n");
  return ok && !kestrumEnded ? 0 : 1;
}
