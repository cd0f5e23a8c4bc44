// Kestrum.exe end to end under Wine: the remote follows the program in
// front. Programs that hand over to another process, programs Kestrum did
// not start, the keys for all programs, and the way back to the menu, with
// key loggers as the programs.
#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "host/tests/support/kestrum_process.h"

namespace {

constexpr unsigned kWait = 15000;
constexpr uint32_t kSelect = 34, kHideShow = 28, kBackToMenu = 21;

struct WindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM lParam) {
  auto& search = *reinterpret_cast<WindowSearch*>(lParam);
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  if (id != search.processId || !IsWindowVisible(window)) return TRUE;
  search.found = window;
  return FALSE;
}

HWND WindowOfProcess(DWORD processId) {
  WindowSearch search{processId, nullptr};
  EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Whether a process runs from an executable file of this name.
bool ProcessRuns(const char* exeName) {
  const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
    if (lstrcmpiA(entry.szExeFile, exeName) == 0) return true;
  }
  return false;
}

// How many key loggers run now.
int LoggerWindows() {
  int count = 0;
  for (HWND at = FindWindowA("KestrumTestKeyLogger", "Key logger"); at;
       at = FindWindowExA(nullptr, at, "KestrumTestKeyLogger", "Key logger")) {
    ++count;
  }
  return count;
}

// A program the test starts itself, as the user would with the mouse.
class OutsideProgram {
 public:
  explicit OutsideProgram(const std::string& path) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::string commandLine = "\"" + path + "\"";
    if (CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &info)) {
      process_.reset(info.hProcess);
      CloseHandle(info.hThread);
      id_ = info.dwProcessId;
    }
  }
  ~OutsideProgram() {
    if (HWND window = WindowOfProcess(id_)) PostMessageA(window, WM_CLOSE, 0, 0);
    if (process_) WaitForSingleObject(process_.get(), kWait);
  }
  HWND Window() {
    HWND window = nullptr;
    WaitUntil([&] { return (window = WindowOfProcess(id_)) != nullptr; }, kWait);
    return window;
  }
  bool BringToFront() {
    HWND window = Window();
    SetForegroundWindow(window);
    return window && WaitUntil([&] { return GetForegroundWindow() == window; }, kWait);
  }
  DWORD Id() const { return id_; }

 private:
  KernelHandle process_;
  DWORD id_ = 0;
};

class FollowingTest : public testing::Test {
 protected:
  // Kestrum on the Alpha receiver with this menu file, Back to the menu on
  // button 21; the menu hidden.
  void Start(const std::string& menuFile) {
    folder.AddPlugin("plugin_alpha");
    folder.StoreMenuButtons("Alpha", 35, 33, 34, 28, KestrumFolder::kNotStored, kBackToMenu);
    folder.Write("Drivers\\Alpha\\DuMenu.ini", menuFile);
    running = std::make_unique<KestrumProcess>(folder);
    menu = running->WaitForMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(running->Settle());
  }
  std::vector<std::string> Log(const std::string& program) { return LogLines(folder.Read(program + ".log")); }
  bool Logged(const std::string& program, const std::string& line) {
    return WaitUntil(
        [&] {
          const auto lines = Log(program);
          return std::find(lines.begin(), lines.end(), line) != lines.end();
        },
        kWait);
  }
  int CountIn(const std::string& program, const std::string& line) {
    const auto lines = Log(program);
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  void ShowMenuAndSelect() {
    PressButton(kHideShow);
    ASSERT_TRUE(WaitForVisible(menu, true, kWait));
    PressButton(kSelect);
    ASSERT_TRUE(WaitForVisible(menu, false, kWait));
  }
  void TearDown() override {
    while (HWND left = FindWindowA("KestrumTestKeyLogger", nullptr)) {
      PostMessageA(left, WM_CLOSE, 0, 0);
      if (!WaitUntil([&] { return !IsWindow(left); }, kWait)) break;
    }
  }

  KestrumFolder folder;
  std::unique_ptr<KestrumProcess> running;
  HWND menu = nullptr;
};

}  // namespace

// A launcher stub starts the real program and ends before it has a window:
// the entry's keys reach the real program, which no entry names, and the
// menu stays hidden until the real program has ended too.
TEST_F(FollowingTest, AStubThatHandsOverToAnotherProgramLeavesTheKeysWithTheEntry) {
  const std::string stub = folder.AddProgram("launch_stub", "apps\\stub\\start.exe");
  const std::string real = folder.AddProgram("key_logger", "apps\\real\\game.exe");
  folder.Write("apps\\stub\\start.exe.target", real);
  ASSERT_NO_FATAL_FAILURE(Start("[Game]\r\nExeFileName=" + stub + "\r\nVisible=1\r\n0=65\r\n"));
  ASSERT_NO_FATAL_FAILURE(ShowMenuAndSelect());
  ASSERT_TRUE(Logged("apps\\real\\game.exe", "ready"));
  ASSERT_EQ(Log("apps\\stub\\start.exe").size(), 1u) << "the stub started the program";
  const DWORD childId = std::stoul(Log("apps\\stub\\start.exe")[0].substr(8));
  HWND game = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (game = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, kWait));
  DWORD gameId = 0;
  GetWindowThreadProcessId(game, &gameId);
  EXPECT_EQ(gameId, childId) << "the logger is the stub's child";
  // The stub has ended before the first press.
  EXPECT_TRUE(WaitUntil([] { return !ProcessRuns("start.exe"); }, kWait));

  PressButton(0);
  EXPECT_TRUE(Logged("apps\\real\\game.exe", "down 65"));
  ASSERT_TRUE(running->Settle());
  EXPECT_FALSE(IsWindowVisible(menu)) << "the press went to the program, not to the menu";

  // Once the real program has ended, the next press brings the menu back
  // and sends nothing.
  const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, gameId));
  PostMessageA(game, WM_CLOSE, 0, 0);
  ASSERT_TRUE(process && WaitForSingleObject(process.get(), kWait) == WAIT_OBJECT_0);
  PressButton(0);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait));
  EXPECT_EQ(CountIn("apps\\real\\game.exe", "down 65"), 1);
}

// Programs the user opened: each gets its own entry's keys while it is in
// front, the keys for all programs fill the buttons its entry leaves
// empty, and an entry with AllPrograms=0 gets none of them. Selecting the
// entry of a program that runs brings it forward and starts nothing.
TEST_F(FollowingTest, TheKeysFollowTheProgramInFrontWhoeverStartedIt) {
  const std::string one = folder.AddProgram("key_logger", "apps\\one.exe");
  const std::string two = folder.AddProgram("key_logger", "apps\\two.exe");
  // clang-format off
  ASSERT_NO_FATAL_FAILURE(Start("[*]\r\nVisible=0\r\n1=67\r\n"
                                "[Two]\r\nExeFileName=" + two + "\r\nVisible=1\r\nAllPrograms=0\r\n0=66\r\n"
                                "[One]\r\nExeFileName=" + one + "\r\nVisible=1\r\n0=65\r\n"));
  // clang-format on
  EXPECT_EQ(running->MenuRowTexts(), (std::vector<std::string>{"Two", "One"})) << "no line for all programs";
  OutsideProgram first(one), second(two);
  ASSERT_TRUE(Logged("apps\\one.exe", "ready"));
  ASSERT_TRUE(Logged("apps\\two.exe", "ready"));

  ASSERT_TRUE(first.BringToFront());
  PressButton(0);
  PressButton(1);  // only the keys for all programs have this button
  EXPECT_TRUE(Logged("apps\\one.exe", "down 67"));
  EXPECT_EQ(Log("apps\\one.exe"), (std::vector<std::string>{Log("apps\\one.exe")[0], Log("apps\\one.exe")[1], "ready",
                                                            "down 65", "up 65", "down 67", "up 67"}));

  ASSERT_TRUE(second.BringToFront());
  PressButton(1);  // AllPrograms=0: nothing
  PressButton(0);
  EXPECT_TRUE(Logged("apps\\two.exe", "up 66"));
  EXPECT_EQ(CountIn("apps\\two.exe", "down 67"), 0);
  EXPECT_EQ(CountIn("apps\\two.exe", "down 66"), 1);
  EXPECT_EQ(CountIn("apps\\one.exe", "down 65"), 1) << "the program behind got nothing more";

  ASSERT_TRUE(first.BringToFront());
  PressButton(0);
  EXPECT_TRUE(WaitUntil([&] { return CountIn("apps\\one.exe", "down 65") == 2; }, kWait));
  EXPECT_EQ(CountIn("apps\\two.exe", "down 66"), 1);

  // The menu's first row is Two, which runs: selected, it comes to the
  // front, nothing is started, and from then on it is followed.
  ASSERT_NO_FATAL_FAILURE(ShowMenuAndSelect());
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == second.Window(); }, kWait));
  ASSERT_TRUE(running->Settle());
  EXPECT_EQ(LoggerWindows(), 2) << "no second copy";
  EXPECT_EQ(CountIn("apps\\two.exe", "ready"), 1);
  PressButton(kHideShow);  // the program's button now: no keys, no menu
  PressButton(0);
  EXPECT_TRUE(WaitUntil([&] { return CountIn("apps\\two.exe", "down 66") == 2; }, kWait));
  EXPECT_FALSE(IsWindowVisible(menu));
}

// "Back to the menu" shows the menu over a running program and leaves it
// running; selecting its entry brings it back and starts nothing.
TEST_F(FollowingTest, BackToTheMenuLeavesTheProgramRunningAndItsEntryBringsItBack) {
  const std::string player = folder.AddProgram("key_logger", "apps\\player.exe");
  // clang-format off
  ASSERT_NO_FATAL_FAILURE(Start("[Player]\r\nExeFileName=" + player + "\r\nVisible=1\r\n0=65\r\n"
                                "[Other]\r\nExeFileName=C:\\no such folder\\other.exe\r\nVisible=1\r\n"));
  // clang-format on
  ASSERT_NO_FATAL_FAILURE(ShowMenuAndSelect());
  ASSERT_TRUE(Logged("apps\\player.exe", "ready"));
  HWND logger = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (logger = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, kWait));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == logger; }, kWait));

  PressButton(kBackToMenu);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  EXPECT_TRUE(IsWindow(logger)) << "the program goes on";
  EXPECT_EQ(CountIn("apps\\player.exe", "down 21"), 0);
  // The user clicks elsewhere meanwhile; selecting Player brings it back.
  SetForegroundWindow(GetDesktopWindow());
  PressButton(kSelect);
  ASSERT_TRUE(WaitForVisible(menu, false, kWait));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == logger; }, kWait));
  ASSERT_TRUE(running->Settle());
  EXPECT_EQ(LoggerWindows(), 1) << "nothing was started";
  EXPECT_EQ(CountIn("apps\\player.exe", "ready"), 1);
  PressButton(0);
  EXPECT_TRUE(Logged("apps\\player.exe", "down 65"));

  // Its end: the first press brings the menu back.
  const KernelHandle process([&] {
    DWORD id = 0;
    GetWindowThreadProcessId(logger, &id);
    return OpenProcess(SYNCHRONIZE, FALSE, id);
  }());
  PostMessageA(logger, WM_CLOSE, 0, 0);
  ASSERT_TRUE(process && WaitForSingleObject(process.get(), kWait) == WAIT_OBJECT_0);
  PressButton(0);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait));
}
