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
//              relays it;
//   phone      a press frame on the phone remote's WebSocket, from a client
//              that paired with the code of the pairing window as a phone's
//              page does; the floor is a WebSocket server that turns each
//              press frame into the key.
// The started program is the test key logger, which notes on the performance
// counter (shared by all processes) when each key-down arrived. The presses
// cycle through ten buttons, each sending a key of its own, so that every
// arrival is paired with the press it came from, lost presses or not.
//   key_latency_bench <presses per rate> [<lircd remote description, as a
//   Windows path>: also the lircd path, which needs lircd running]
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
#include "host/tests/kestrum_process.h"
#include "plugins/hidremote/hid_buttons.h"
#include "plugins/hidremote/test_seam.h"
#include "plugins/phoneremote/phone_buttons.h"
#include "testsupport/build_paths.h"
#include "testsupport/tuner_plugin_harness.h"

using namespace bench_rig;

namespace {

constexpr int kRates[] = {10, 50};
using Press = std::function<bool(int tag)>;

struct Figures {
  int Sent = 0;
  int Arrived = 0;  // arrivals paired with a press
  int Unpaired = 0;  // arrivals that no press accounts for
  double Median = 0;
  double P99 = 0;
};

Figures RunAtRate(const std::string& logPath, int presses, int perSecond, const Press& press) {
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
  Sleep(2000);
  std::vector<Arrival> arrived = Arrivals(logPath);
  arrived.erase(arrived.begin(), arrived.begin() + static_cast<std::ptrdiff_t>(std::min(before, arrived.size())));
  // Presses cannot overtake each other, so an arrival belongs to the first
  // press with its tag after the last one paired, if that was sent before
  // the arrival; the presses passed over on the way were lost. Only ten
  // presses lost in a row could pair an arrival with the wrong press.
  Figures figures;
  std::vector<double> delays;
  size_t next = 0;
  for (const Arrival& arrival : arrived) {
    size_t k = next;
    while (k < sent.size() && static_cast<int>(k % kTags) != arrival.Tag) ++k;
    if (k == sent.size() || sent[k] > arrival.Time) {
      ++figures.Unpaired;
      continue;
    }
    delays.push_back(Milliseconds(arrival.Time - sent[k]));
    next = k + 1;
  }
  std::sort(delays.begin(), delays.end());
  figures.Sent = presses;
  figures.Arrived = static_cast<int>(delays.size());
  if (!delays.empty()) {
    figures.Median = delays[delays.size() / 2];
    figures.P99 = delays[std::min(delays.size() - 1, delays.size() * 99 / 100)];
  }
  return figures;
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
bool MeasureKestrum(int presses, const std::function<void(KestrumFolder&)>& addReceiver, const Press& press,
                    std::vector<Figures>& figures) {
  KestrumFolder folder;
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  addReceiver(folder);
  KestrumProcess kestrum(folder);
  const std::string log = StartLoggerThroughMenu(kestrum, logger);
  if (log.empty() || !WarmUp(log, press)) return false;
  for (int rate : kRates) figures.push_back(RunAtRate(log, presses, rate, press));
  CloseLoggers();
  return true;
}

// The floor: the key logger started directly, and the relay in mode.
bool MeasureFloor(int presses, const char* mode, const Press& press, std::vector<Figures>& figures,
                  int keyBase = kFirstKey - kFirstCode, const std::string& moreArguments = "") {
  KestrumFolder folder;
  const std::string logger = folder.AddProgram("key_logger", "apps\\logger.exe");
  Started program("\"" + logger + "\"");
  const std::string log = logger + ".log";
  if (!LoggerReady(log)) return false;
  Sleep(500);
  Started relay("\"" + TestPluginDir() + "\\key_relay_floor.exe\" " + mode + " " +
                std::to_string(keyBase) + moreArguments);
  if (!relay.Running() || !WarmUp(log, press)) return false;
  for (int rate : kRates) figures.push_back(RunAtRate(log, presses, rate, press));
  CloseLoggers();
  return true;
}

void Report(const char* path, const char* measuredName, const std::vector<Figures>& measured, const char* floorName,
            const std::vector<Figures>& floor) {
  for (size_t i = 0; i < std::size(kRates); ++i) {
    const Figures& k = measured[i];
    const Figures& f = floor[i];
    std::printf("| %-9s | %2d/s | %-16s | %7.2f | %7.2f | %d | %-16s | %7.2f | %7.2f | %d | %5.2f | %5.2f |\n", path,
                kRates[i], measuredName, k.Median, k.P99, k.Sent - k.Arrived, floorName, f.Median, f.P99, f.Sent - f.Arrived,
                f.Median > 0 ? k.Median / f.Median : 0.0, f.P99 > 0 ? k.P99 / f.P99 : 0.0);
  }
  for (const std::vector<Figures>* run : {&measured, &floor}) {
    for (size_t i = 0; i < run->size(); ++i) {
      if ((*run)[i].Unpaired > 0) {
        std::fprintf(stderr, "%s, %d/s, %s: %d arrivals matched no press\n", path, kRates[i],
                     run == &measured ? measuredName : floorName, (*run)[i].Unpaired);
      }
    }
  }
  std::fflush(stdout);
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
bool MeasurePhoneKestrum(int presses, std::vector<Figures>& figures) {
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
  for (int rate : kRates) figures.push_back(RunAtRate(log, presses, rate, press));
  CloseLoggers();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
  const std::string lircdConf = argc > 2 ? argv[2] : "";
  std::printf("%d presses per rate; delays in ms from the press to the key-down at the program\n", presses);
  std::printf("| path      | rate | measured | median | p99 | lost | floor | floor median | floor p99 | floor lost |"
              " ratio median | ratio p99 |\n");
  std::fflush(stdout);
  int status = 0;

  const Press broadcast = [](int tag) {
    PressButton(static_cast<uint32_t>(kFirstCode + tag));
    return true;
  };
  std::vector<Figures> kestrum, floor;
  const auto alpha = [](KestrumFolder& folder) {
    folder.AddPlugin("plugin_alpha");
    folder.StoreMenuButtons("Alpha");
    folder.Write("Drivers\\Alpha\\DuMenu.ini", BenchEntry(folder));
  };
  if (MeasureKestrum(presses, alpha, broadcast, kestrum) && MeasureFloor(presses, "broadcast", broadcast, floor)) {
    Report("broadcast", "Kestrum", kestrum, "relay", floor);
  } else {
    std::fprintf(stderr, "the broadcast path could not be measured\n");
    status = 1;
  }
  std::fflush(stdout);

  // The HID remote plug-in's test build; the menu's buttons are its buttons
  // 35, 33, 34 and 28, whose codes are their indices.
  SetEnvironmentVariableA(test_seam::kKeyboardNameVariable,
                          "\\\\?\\HID#VID_20A0&PID_0006&MI_00#8&1a2b3c4d&0&0000#{884b96c3-56ef-11d1-bc8c-00a0c91405dd}");
  const auto hidRemote = [](KestrumFolder& folder) {
    folder.AddPlugin("HidRemoteTestSeam");
    folder.StoreMenuButtons("HID remote");
    folder.Write("Drivers\\HID remote\\DuMenu.ini", BenchEntry(folder, kF13));
  };
  kestrum.clear();
  floor.clear();
  if (MeasureKestrum(presses, hidRemote, TypeOnRemote, kestrum) &&
      MeasureFloor(presses, "raw-input", TypeOnRemote, floor, kFirstKey - VK_F13)) {
    Report("hid", "Kestrum", kestrum, "raw-input relay", floor);
  } else {
    std::fprintf(stderr, "the HID path could not be measured\n");
    status = 1;
  }
  std::fflush(stdout);

  kestrum.clear();
  floor.clear();
  {
    PhonePage relayClient(PhonePort(1));
    const Press relayPress = [&](int tag) { return relayClient.Press(tag); };
    if (MeasurePhoneKestrum(presses, kestrum) &&
        MeasureFloor(presses, "phone", relayPress, floor, kFirstKey - kFirstCode, " " + std::to_string(PhonePort(1)))) {
      Report("phone", "Kestrum", kestrum, "websocket relay", floor);
    } else {
      std::fprintf(stderr, "the phone path could not be measured\n");
      status = 1;
    }
  }
  std::fflush(stdout);

  if (!lircdConf.empty()) {
    LircdPresser lircd;
    const Press simulate = [&](int tag) { return lircd.Press(tag); };
    ScopedRegistryKey lirc(HKEY_LOCAL_MACHINE, "Software\\Lirc");
    lirc.SetText("conf", lircdConf);
    const auto lircLink = [](KestrumFolder& folder) { UseLircLinkWithBenchEntry(folder); };
    kestrum.clear();
    floor.clear();
    std::vector<Figures> floorWithHops, floorWithBroadcast;
    if (lircd.Connected() && MeasureKestrum(presses, lircLink, simulate, kestrum) &&
        MeasureFloor(presses, "lircd", simulate, floor) &&
        MeasureFloor(presses, "lircd-notified", simulate, floorWithHops) &&
        MeasureFloor(presses, "lircd-broadcast", simulate, floorWithBroadcast)) {
      Report("lircd", "Kestrum", kestrum, "client", floor);
      Report("lircd", "Kestrum", kestrum, "client+hops", floorWithHops);
      Report("lircd", "Kestrum", kestrum, "client+broadcast", floorWithBroadcast);
      // How much of the gap to the plain client the broadcast alone makes.
      Report("lircd", "client+broadcast", floorWithBroadcast, "client", floor);
    } else {
      std::fprintf(stderr, "the lircd path could not be measured (is lircd listening on 127.0.0.1:8765?)\n");
      status = 1;
    }
  }
  return status;
}
