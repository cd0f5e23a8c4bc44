// LircLink.dll under Wine, loaded the way the host loads it, against Debian's
// lircd (see with_lircd.sh, which runs the two suites here).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "plugin_api/kestrum_plugin.h"
#include "plugins/lirclink/press_receiver.h"
#include "plugins/lirclink/reconnect_backoff.h"
#include "testsupport/build_paths.h"
#include "testsupport/message_pump.h"
#include "testsupport/temp_dir.h"

namespace {
using Codes = std::vector<int32_t>;

const std::string kFixtureDir = KESTRUM_LIRCLINK_DIR_WIN;
const std::string kDemoConf = kFixtureDir + "\\kestrum-demo.lircd.conf";
const std::vector<std::string> kDemoButtons = {
    "KEY_POWER",     "KEY_LEFT",        "KEY_RIGHT",       "KEY_BACK",     "KEY_PLAY",       "KEY_PAUSE",
    "KEY_STOP",      "KEY_REWIND",      "KEY_FASTFORWARD", "KEY_VOLUMEUP", "KEY_VOLUMEDOWN", "KEY_MUTE",
    "KEY_CHANNELUP", "KEY_CHANNELDOWN", "KEY_1",           "KEY_2",        "KEY_3",          "KEY_4",
    "KEY_5",         "KEY_6",           "KEY_7",           "KEY_8",        "KEY_9",          "KEY_0",
    "KEY_INFO",      "KEY_EPG",         "KEY_RECORD",      "KEY_EXIT",     "KEY_MENU",       "KEY_TV",
    "KEY_RADIO",     "KEY_VIDEO",       "KEY_AUDIO",       "KEY_DOWN",     "KEY_OK",         "KEY_UP"};
// Pressed until the plug-in's connection is seen to carry lines.
constexpr char kProbeButton[] = "KEY_1";
// Pressed after a batch: once it arrives, every line before it has too.
constexpr char kEndButton[] = "KEY_3";
constexpr unsigned kArrivalTimeoutMs = 15000;

int32_t Code(const std::string& button) {
  const auto at = std::find(kDemoButtons.begin(), kDemoButtons.end(), button);
  return at == kDemoButtons.end() ? -1 : static_cast<int32_t>(at - kDemoButtons.begin());
}

std::string WinLircLine(const std::string& button, const char* repeat) {
  return "0000000000002a" + std::to_string(Code(button) + 10) + " " + repeat + " " + button + " kestrum-demo";
}

// HKLM\Software\Lirc "conf" for the life of the object.
class ConfValue {
 public:
  ConfValue(DWORD type, const std::string& text) {
    Set(type, reinterpret_cast<const BYTE*>(text.c_str()), static_cast<DWORD>(text.size() + 1));
  }
  explicit ConfValue(DWORD number) { Set(REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number); }
  ~ConfValue() { Remove(); }
  ConfValue(const ConfValue&) = delete;
  ConfValue& operator=(const ConfValue&) = delete;

  static void Remove() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Lirc", 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
      RegDeleteValueA(key, "conf");
      RegCloseKey(key);
    }
  }

 private:
  static void Set(DWORD type, const BYTE* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExA(HKEY_LOCAL_MACHINE, "Software\\Lirc", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "conf", 0, type, data, size), ERROR_SUCCESS);
    RegCloseKey(key);
  }
};

// The shipped plug-in, loaded by full path and freed at the end, as a host
// that never calls ShutdownDriver frees it.
class Plugin {
 public:
  Plugin() { Load(); }
  ~Plugin() { Unload(false); }
  void Load() {
    Unload(false);
    module_ = LoadLibraryA((StageDir() + "\\Drivers\\LircLink.dll").c_str());
  }
  // Our host's way calls ShutdownDriver first; an older host's does not.
  void Unload(bool callShutdownDriver) {
    if (!module_) return;
    if (callShutdownDriver) Export<ShutdownDriverFn>(kShutdownDriverExport)();
    FreeLibrary(module_);
    module_ = nullptr;
  }
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  bool Loaded() const {
    return module_ && Export<InitCatchDuFn>(kInitCatchDuExport) && Export<GetButtonsCountFn>(kGetButtonsCountExport) &&
           Export<GetButtonNamesFn>(kGetButtonNamesExport) && Export<GetButtonOrdersFn>(kGetButtonOrdersExport) &&
           Export<DriverNameFn>(kDriverNameExport) && Export<DriverNameFn>("GetDeviceName");
  }
  int32_t ButtonsCount() const {
    int32_t count = -2;
    Export<GetButtonsCountFn>(kGetButtonsCountExport)(&count);
    return count;
  }
  std::string ButtonName(int32_t index) const {
    CountedName name;
    SetCountedName(name, "untouched");
    Export<GetButtonNamesFn>(kGetButtonNamesExport)(&name, index);
    return CountedNameText(name);
  }
  int32_t ButtonOrder(int32_t index) const { return Export<GetButtonOrdersFn>(kGetButtonOrdersExport)(index); }
  std::string DriverName() const { return NameFrom(kDriverNameExport); }
  std::string DeviceName() const { return NameFrom("GetDeviceName"); }
  uint8_t InitCatchDu() const { return Export<InitCatchDuFn>(kInitCatchDuExport)(); }
  // As a host that understands phases says so; -1 without the export.
  int32_t UsePressPhases(int32_t hostVersion) const {
    const auto use = Export<UsePressPhasesFn>(kUsePressPhasesExport);
    return use ? use(hostVersion) : -1;
  }

 private:
  template <typename Fn>
  Fn Export(const char* name) const {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }
  std::string NameFrom(const char* exportName) const {
    CountedName name;
    Export<DriverNameFn>(exportName)(&name);
    return CountedNameText(name);
  }
  HMODULE module_ = nullptr;
};

// A top-level window that keeps the code of every "DU_Message" it gets, as
// each of the host's windows does.
class DuReceiver {
 public:
  DuReceiver() : message_(RegisterWindowMessageA(kDuMessageName)) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = Procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "LircLinkTestReceiver";
    RegisterClassA(&windowClass);
    window_ = CreateWindowExA(0, windowClass.lpszClassName, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                              windowClass.hInstance, this);
  }
  ~DuReceiver() {
    if (window_) DestroyWindow(window_);
  }
  DuReceiver(const DuReceiver&) = delete;
  DuReceiver& operator=(const DuReceiver&) = delete;

  bool Ready() const { return window_ != nullptr && message_ != 0; }
  bool Got(int32_t code) const { return std::find(codes.begin(), codes.end(), code) != codes.end(); }
  bool Got(int32_t code, int32_t lParam) const {
    return std::find(events.begin(), events.end(), Event{code, lParam}) != events.end();
  }
  void Clear() {
    codes.clear();
    events.clear();
  }
  using Event = std::pair<int32_t, int32_t>;  // code, lParam
  Codes codes;
  std::vector<Event> events;

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrA(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<DuReceiver*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message == self->message_) {
      self->codes.push_back(static_cast<int32_t>(wParam));
      self->events.emplace_back(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }
  UINT message_;
  HWND window_ = nullptr;
};

// The threads this process has now.
int ThreadCount() {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return -1;
  int count = 0;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
  }
  CloseHandle(snapshot);
  return count;
}

// Asks with_lircd.sh to send lines through irsend SIMULATE.
class Presser {
 public:
  Presser() {
    const char* folder = std::getenv("KESTRUM_LIRC_PRESSES");
    if (folder) folder_ = folder;
  }
  bool Available() const { return !folder_.empty(); }

  // Queues the lines; returns the file that appears when all were sent.
  std::string Press(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return Request(text, ".req");
  }

  // Stops or starts lircd ("stop", "start"), or has it reread its
  // configuration ("hup"); dispatches messages until that is done.
  bool Control(const std::string& word) {
    const std::string done = Request(word, ".ctl");
    return !done.empty() &&
           PumpMessagesUntil([&done] { return GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000);
  }

  // Waits without dispatching messages, so that what the server sends piles
  // up in the socket meanwhile.
  static bool WaitSentWithoutPumping(const std::string& done, unsigned timeoutMs) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    while (GetFileAttributesA(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
      if (GetTickCount64() >= deadline) return false;
      Sleep(20);
    }
    return true;
  }

 private:
  std::string Request(const std::string& text, const char* extension) {
    // Numbered for the whole process: the folder outlives each test.
    static int requests = 0;
    char number[32];
    std::snprintf(number, sizeof number, "%08lx-%06d", GetCurrentProcessId(), ++requests);
    const std::string base = folder_ + "\\" + number;
    // Written aside and renamed, so the loop never reads half a request.
    {
      std::ofstream file(base + ".tmp", std::ios::binary);
      file << text;
      if (!file.flush()) return {};
    }
    if (!MoveFileA((base + ".tmp").c_str(), (base + extension).c_str())) return {};
    return base + ".done";
  }

  std::string folder_;
};

// Presses button until its code arrives, or until timeoutMs has passed:
// what lircd sends while the plug-in is not connected is lost.
bool PressUntilArrives(Presser& presser, const DuReceiver& receiver, const std::string& button, unsigned timeoutMs) {
  const ULONGLONG deadline = GetTickCount64() + timeoutMs;
  do {
    if (presser.Press({WinLircLine(button, "00")}).empty()) return false;
    if (PumpMessagesUntil([&] { return receiver.Got(Code(button)); }, 500)) return true;
  } while (GetTickCount64() < deadline);
  return false;
}

// LircLink tries a failed or lost connection again after 1 s, then after
// growing intervals up to its longest step: whenever lircd comes back, a
// plug-in that reconnects does so within that step. Beyond it, a press's
// way through irsend and lircd.
constexpr unsigned kReconnectWithinMs = ReconnectBackoff::kLongestDelayMs + 5000;

class LircLinkWithServer : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(presser_.Available()) << "run through with_lircd.sh";
    ASSERT_TRUE(receiver_.Ready());
    ASSERT_TRUE(plugin_.Loaded());
    // The first call starts the plug-in, as the host's first call does.
    ASSERT_EQ(plugin_.ButtonsCount(), static_cast<int32_t>(kDemoButtons.size()));
    AfterButtonTable();
    ASSERT_NO_FATAL_FAILURE(WaitForConnection());
  }
  // Where a host that understands phases says so.
  virtual void AfterButtonTable() {}

  // Lines sent before lircd accepted the connection are lost, so probe until
  // one arrives, then let one end marker sweep out probes still under way.
  void WaitForConnection(unsigned timeoutMs = 10000) {
    ASSERT_TRUE(PressUntilArrives(presser_, receiver_, kProbeButton, timeoutMs))
        << "no line from lircd reached the plug-in within " << timeoutMs << " ms";
    ASSERT_FALSE(presser_.Press({WinLircLine(kEndButton, "00")}).empty());
    ASSERT_TRUE(PumpMessagesUntil([this] { return receiver_.Got(Code(kEndButton)); }, kArrivalTimeoutMs));
    receiver_.Clear();
  }

  // The codes posted for lines, in order; an end marker after them says when
  // all have arrived.
  Codes PostedFor(std::vector<std::string> lines, bool pumpWhileSending = true) {
    lines.push_back(WinLircLine(kEndButton, "00"));
    const std::string done = presser_.Press(lines);
    EXPECT_FALSE(done.empty());
    if (!pumpWhileSending) {
      EXPECT_TRUE(Presser::WaitSentWithoutPumping(done, kArrivalTimeoutMs));
    }
    EXPECT_TRUE(PumpMessagesUntil([this] { return receiver_.Got(Code(kEndButton)); }, kArrivalTimeoutMs));
    Codes codes = receiver_.codes;
    receiver_.Clear();
    if (!codes.empty() && codes.back() == Code(kEndButton)) codes.pop_back();
    return codes;
  }

  // Lines that lircd sends while nothing is dispatched, so that the plug-in
  // reads them all at its next notification; the plug-in is unloaded as
  // soon as the first of them has arrived, the rest still on their way.
  // Returns every code posted for them.
  Codes PostedForLinesReadBeforeUnload(const std::vector<std::string>& lines, bool callShutdownDriver) {
    const std::string done = presser_.Press(lines);
    EXPECT_FALSE(done.empty());
    EXPECT_TRUE(Presser::WaitSentWithoutPumping(done, kArrivalTimeoutMs));
    Sleep(300);  // lircd passes the last line on
    EXPECT_TRUE(PumpMessagesUntil([this] { return !receiver_.codes.empty(); }, kArrivalTimeoutMs));
    plugin_.Unload(callShutdownDriver);
    PumpMessagesFor(500);
    Codes codes = receiver_.codes;
    receiver_.Clear();
    return codes;
  }

  ConfValue conf_{REG_SZ, kDemoConf};
  DuReceiver receiver_;
  Presser presser_;
  const int threadsBeforeLoad_ = ThreadCount();
  Plugin plugin_;
};

// The plug-in starts while lircd is not running, as Kestrum often does at
// log-on.
// A host that asked for phases, as Kestrum does after reading the table.
class LircLinkWithServerPhases : public LircLinkWithServer {
 protected:
  void AfterButtonTable() override { ASSERT_EQ(plugin_.UsePressPhases(kPressPhasesVersion), kPressPhasesVersion); }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LircLinkWithServer::SetUp());
    // The end marker is released once its frames have stopped.
    ASSERT_TRUE(PumpMessagesUntil([this] { return receiver_.Got(Code(kEndButton), kPressUp); }, kArrivalTimeoutMs));
    receiver_.Clear();
  }
};

class LircLinkWithServerLater : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(presser_.Available()) << "run through with_lircd.sh";
    ASSERT_TRUE(receiver_.Ready());
    ASSERT_TRUE(presser_.Control("stop"));
  }
  void TearDown() override { presser_.Control("start"); }

  ConfValue conf_{REG_SZ, kDemoConf};
  DuReceiver receiver_;
  Presser presser_;
};

class LircLinkWithoutServer : public testing::Test {
 protected:
  void SetUp() override { ConfValue::Remove(); }
};
}  // namespace

TEST_F(LircLinkWithServer, RepeatCountsZeroAndAboveFourPost) {
  const Codes posted =
      PostedFor({WinLircLine("KEY_UP", "00"), WinLircLine("KEY_DOWN", "01"), WinLircLine("KEY_LEFT", "02"),
                 WinLircLine("KEY_RIGHT", "03"), WinLircLine("KEY_OK", "04"), WinLircLine("KEY_MENU", "05"),
                 WinLircLine("KEY_BACK", "0a")});
  EXPECT_EQ(posted, (Codes{Code("KEY_UP"), Code("KEY_MENU"), Code("KEY_BACK")}));
}

// A held button's frames 0 to 7, as lircd passes them on: a host that
// never asked for phases gets what it always got, and never a release.
TEST_F(LircLinkWithServer, AHeldButtonPostsAsAlwaysToAHostWithoutPhases) {
  std::vector<std::string> frames;
  for (const char* repeat : {"00", "01", "02", "03", "04", "05", "06", "07"})
    frames.push_back(WinLircLine("KEY_UP", repeat));
  EXPECT_EQ(PostedFor(frames), (Codes{Code("KEY_UP"), Code("KEY_UP"), Code("KEY_UP"), Code("KEY_UP")}));
  PumpMessagesFor(3 * PressReceiver::kReleaseGapMs);
  using Event = DuReceiver::Event;
  EXPECT_EQ(receiver_.events, (std::vector<Event>{})) << "no release";
}

TEST_F(LircLinkWithServerPhases, AHeldButtonPostsEveryFrameWithItsPhase) {
  std::vector<std::string> frames;
  for (const char* repeat : {"00", "01", "02", "03", "04", "05", "06", "07"})
    frames.push_back(WinLircLine("KEY_UP", repeat));
  frames.push_back(WinLircLine("KEY_UP", "00"));  // pressed again at once
  const std::string done = presser_.Press(frames);
  ASSERT_FALSE(done.empty());
  const int32_t up = Code("KEY_UP");
  // The new press ends the hold with no release of its own; the last press
  // is released once its frames have stopped.
  ASSERT_TRUE(PumpMessagesUntil([&] { return receiver_.events.size() >= 10; }, kArrivalTimeoutMs));
  PumpMessagesFor(3 * PressReceiver::kReleaseGapMs);
  using Event = DuReceiver::Event;
  std::vector<Event> expected = {{up, kPressDown}};
  for (int repeat = 1; repeat <= 7; ++repeat) expected.emplace_back(up, kPressRepeat);
  expected.insert(expected.end(), {{up, kPressDown}, {up, kPressUp}});
  EXPECT_EQ(receiver_.events, expected);
}

TEST_F(LircLinkWithServer, NameNotInTheTablePostsMinusOne) {
  const Codes posted = PostedFor({"0000000000000bad 00 KEY_RED kestrum-demo", "0000000000000bad 00 key_up kestrum-demo",
                                  WinLircLine("KEY_UP", "00")});
  EXPECT_EQ(posted, (Codes{-1, -1, Code("KEY_UP")}));
}

TEST_F(LircLinkWithServer, TwentyLinesBackToBackAllArriveInOrder) {
  std::vector<std::string> lines;
  Codes expected;
  for (int i = 0; i < 20; ++i) {
    const std::string& button = kDemoButtons[static_cast<size_t>(i) % 14];
    lines.push_back(WinLircLine(button, "00"));
    expected.push_back(Code(button));
  }
  // Nothing is dispatched while lircd sends, so the lines reach the plug-in
  // glued together in as few reads as the socket makes of them.
  EXPECT_EQ(PostedFor(lines, /*pumpWhileSending=*/false), expected);
}

// The presses are posted from a thread of the plug-in's own: whatever it had
// read when the host unloads it still goes out, in order, and nothing after.
TEST_F(LircLinkWithServer, PressesReadBeforeAnUnloadAllGoOutInOrder) {
  std::vector<std::string> lines;
  Codes expected;
  for (int i = 0; i < 30; ++i) {
    const std::string& button = kDemoButtons[static_cast<size_t>(i) % kDemoButtons.size()];
    lines.push_back(WinLircLine(button, "00"));
    expected.push_back(Code(button));
  }
  // Our host: ShutdownDriver, then FreeLibrary. Nothing of the plug-in runs
  // afterwards, its thread included.
  EXPECT_EQ(PostedForLinesReadBeforeUnload(lines, /*callShutdownDriver=*/true), expected);
  EXPECT_EQ(ThreadCount(), threadsBeforeLoad_);
  ASSERT_FALSE(presser_.Press({WinLircLine("KEY_OK", "00")}).empty());
  PumpMessagesFor(1000);
  EXPECT_EQ(receiver_.codes, Codes{});

  // An older host frees the library without ShutdownDriver: the plug-in
  // stops under the loader lock, where no thread can end.
  plugin_.Load();
  ASSERT_EQ(plugin_.ButtonsCount(), static_cast<int32_t>(kDemoButtons.size()));
  ASSERT_NO_FATAL_FAILURE(WaitForConnection());
  EXPECT_EQ(PostedForLinesReadBeforeUnload(lines, /*callShutdownDriver=*/false), expected);
  ASSERT_FALSE(presser_.Press({WinLircLine("KEY_OK", "00")}).empty());
  PumpMessagesFor(1000);
  EXPECT_EQ(receiver_.codes, Codes{});
}

TEST_F(LircLinkWithServer, NotificationsComeToAWindowOfTheFirstCallersThread) {
  const HWND window = FindWindowA("KestrumLircLinkSocketWindow", nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_EQ(plugin_.InitCatchDu(), 0);
}

// Pressed until a press arrives, within the longest wait between two
// attempts: a plug-in that does not reconnect gets none. Twice: once with
// lircd away long enough for the plug-in to see the connection close, once
// stopped and started at once.
TEST_F(LircLinkWithServer, PressesArriveAgainAfterTheServerRestarts) {
  struct Restart {
    const char* button;
    unsigned awayMs;
  };
  for (const Restart& restart : {Restart{"KEY_UP", 1500}, Restart{"KEY_DOWN", 0}}) {
    SCOPED_TRACE(restart.button);
    ASSERT_TRUE(presser_.Control("stop"));
    PumpMessagesFor(restart.awayMs);
    ASSERT_TRUE(presser_.Control("start"));
    ASSERT_NO_FATAL_FAILURE(WaitForConnection(kReconnectWithinMs));
    EXPECT_EQ(PostedFor({WinLircLine(restart.button, "00")}), (Codes{Code(restart.button)}));
  }
}

// lircd answers a SIGHUP with a BEGIN / SIGHUP / END block to every client.
TEST_F(LircLinkWithServer, TheServerRereadingItsConfigurationPostsNothing) {
  ASSERT_TRUE(presser_.Control("hup"));
  PumpMessagesFor(500);
  EXPECT_EQ(receiver_.codes, Codes{});
  EXPECT_EQ(PostedFor({WinLircLine("KEY_OK", "00")}), (Codes{Code("KEY_OK")}));
}

TEST_F(LircLinkWithServerLater, PressesArriveOnceTheServerComesUp) {
  Plugin plugin;
  ASSERT_TRUE(plugin.Loaded());
  // The first call starts the plug-in; its connection attempt fails, and so
  // do the next ones while lircd stays away.
  ASSERT_EQ(plugin.ButtonsCount(), static_cast<int32_t>(kDemoButtons.size()));
  EXPECT_EQ(plugin.DeviceName(), "kestrum-demo");
  PumpMessagesFor(2500);
  ASSERT_TRUE(presser_.Control("start"));
  ASSERT_TRUE(PressUntilArrives(presser_, receiver_, "KEY_MENU", kReconnectWithinMs))
      << "no press arrived within " << kReconnectWithinMs << " ms of lircd's start";
  // Presses still under way arrive before an end marker; each is the one pressed.
  ASSERT_FALSE(presser_.Press({WinLircLine(kEndButton, "00")}).empty());
  ASSERT_TRUE(PumpMessagesUntil([this] { return receiver_.Got(Code(kEndButton)); }, kArrivalTimeoutMs));
  Codes codes = receiver_.codes;
  codes.erase(std::remove(codes.begin(), codes.end(), Code(kEndButton)), codes.end());
  EXPECT_THAT(codes, testing::Each(Code("KEY_MENU")));
  EXPECT_EQ(plugin.InitCatchDu(), 0);
}

TEST_F(LircLinkWithoutServer, TableAndRemoteNameComeFromTheRegisteredDescription) {
  ASSERT_TRUE(SetEnvironmentVariableA("KESTRUM_LIRCLINK_FIXTURES", kFixtureDir.c_str()));
  struct Case {
    DWORD type;
    std::string conf;
  };
  const Case cases[] = {{REG_SZ, kDemoConf}, {REG_EXPAND_SZ, "%KESTRUM_LIRCLINK_FIXTURES%\\kestrum-demo.lircd.conf"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.conf);
    ConfValue conf(c.type, c.conf);
    Plugin plugin;
    ASSERT_TRUE(plugin.Loaded());
    ASSERT_EQ(plugin.ButtonsCount(), static_cast<int32_t>(kDemoButtons.size()));
    for (size_t i = 0; i < kDemoButtons.size(); ++i) {
      EXPECT_EQ(plugin.ButtonName(static_cast<int32_t>(i)), kDemoButtons[i]);
      EXPECT_EQ(plugin.ButtonOrder(static_cast<int32_t>(i)), static_cast<int32_t>(i));
    }
    for (int32_t outside : {-1, static_cast<int32_t>(kDemoButtons.size())}) {
      EXPECT_EQ(plugin.ButtonName(outside), "");
      EXPECT_EQ(plugin.ButtonOrder(outside), -1);
    }
    EXPECT_EQ(plugin.DeviceName(), "kestrum-demo");
    EXPECT_EQ(plugin.DriverName(), "WinLirc");
    EXPECT_EQ(plugin.InitCatchDu(), 0);
  }
}

TEST_F(LircLinkWithoutServer, WithoutADescriptionTheTableIsEmpty) {
  TempDir dir;
  // Its one button is read before the missing "end codes" is noticed.
  const std::string unfinished =
      dir.WriteFile("unfinished.conf", "begin remote\n name tv\n begin codes\n  KEY_A 0x1\nend remote\n").string();
  struct Case {
    const char* what;
    DWORD type;
    std::string conf;
  };
  const Case cases[] = {
      {"no conf value", REG_NONE, ""},
      {"a missing file", REG_SZ, kFixtureDir + "\\no-such.lircd.conf"},
      {"a folder", REG_SZ, kFixtureDir},
      {"a number instead of a text", REG_DWORD, ""},
      {"a description without end codes", REG_SZ, unfinished},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<ConfValue> conf;
    if (c.type == REG_DWORD)
      conf = std::make_unique<ConfValue>(DWORD{7});
    else if (c.type != REG_NONE)
      conf = std::make_unique<ConfValue>(c.type, c.conf);
    Plugin plugin;
    ASSERT_TRUE(plugin.Loaded());
    EXPECT_EQ(plugin.DriverName(), "WinLirc");
    EXPECT_EQ(plugin.ButtonsCount(), 0);
    EXPECT_EQ(plugin.ButtonName(0), "");
    EXPECT_EQ(plugin.ButtonOrder(0), -1);
    EXPECT_EQ(plugin.DeviceName(), "no device");
    EXPECT_EQ(plugin.InitCatchDu(), 0);
  }
}

// Last on purpose: the module stays loaded for the rest of the process.
TEST_F(LircLinkWithoutServer, StillLoadedWhenTheProcessEndsItLeavesQuietly) {
  ConfValue conf(REG_SZ, kDemoConf);
  // Never freed, as when the host ends without unloading it: the loader's
  // process-exit call must then leave Winsock and the window alone.
  const HMODULE module = LoadLibraryA((StageDir() + "\\Drivers\\LircLink.dll").c_str());
  ASSERT_NE(module, nullptr);
  const auto count =
      reinterpret_cast<GetButtonsCountFn>(reinterpret_cast<void*>(GetProcAddress(module, kGetButtonsCountExport)));
  ASSERT_NE(count, nullptr);
  int32_t buttons = 0;
  count(&buttons);
  EXPECT_EQ(buttons, static_cast<int32_t>(kDemoButtons.size()));
}
