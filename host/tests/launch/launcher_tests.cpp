// The launcher's ways of starting a program, against real processes: the key
// logger, which logs its current folder and command line.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "host/launch/app_activation.h"
#include "host/launch/launcher.h"
#include "host/tests/support/kestrum_process.h"
#include "host/tests/support/stand_in_activator.h"
#include "testsupport/build_paths.h"
#include "testsupport/temp_dir.h"
#include "win32/com_apartment.h"

namespace {

constexpr unsigned kWait = 15000;

class LauncherTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir.Path() / "Key Logger");
    loggerPath = (dir.Path() / "Key Logger" / "logger.exe").string();
    std::filesystem::copy_file(TestPluginDir() + "\\key_logger.exe", loggerPath);
  }
  void TearDown() override {
    if (HWND logger = FindWindowA("KestrumTestKeyLogger", nullptr)) PostMessageA(logger, WM_CLOSE, 0, 0);
    if (started.Process) WaitForSingleObject(started.Process.get(), kWait);
  }
  std::string Log() { return dir.ReadFile("Key Logger\\logger.exe.log"); }
  bool LoggerReady() {
    return WaitUntil([&] { return Log().find("ready") != std::string::npos; }, kWait);
  }
  std::wstring LoggerPathW() const { return std::filesystem::path(loggerPath).wstring(); }

  TempDir dir;
  std::string loggerPath;
  StartedProcess started;
};

std::string OwnCurrentFolder() {
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  return folder;
}

}  // namespace

TEST_F(LauncherTest, StartedDirectlyTheProgramRunsInItsFolderAndTheCallersFolderStays) {
  const std::string before = OwnCurrentFolder();
  uint32_t error = 0;
  ASSERT_TRUE(StartProcess(LaunchCommandFor(LoggerPathW()), started, error)) << error;
  ASSERT_TRUE(LoggerReady());
  EXPECT_NE(Log().find("started in " + (dir.Path() / "Key Logger").string() + "\r\n"), std::string::npos) << Log();
  EXPECT_NE(Log().find("command line \"" + loggerPath + "\"\r\n"), std::string::npos) << Log();
  EXPECT_EQ(OwnCurrentFolder(), before);
  EXPECT_NE(started.Thread, nullptr);
  EXPECT_EQ(started.Id, GetProcessId(started.Process.get()));
  EXPECT_FALSE(ProcessEnded(started.Process.get()));
}

// The way a program that requires elevation is started; Wine's processes are
// elevated already, so here the shell starts it without asking.
TEST_F(LauncherTest, StartedThroughTheShellTheProgramRunsInItsFolderAndItsEndIsSeen) {
  ASSERT_TRUE(StartThroughShell(LaunchCommandFor(LoggerPathW()), started));
  ASSERT_TRUE(LoggerReady());
  EXPECT_NE(Log().find("started in " + (dir.Path() / "Key Logger").string() + "\r\n"), std::string::npos) << Log();
  EXPECT_EQ(started.Id, GetProcessId(started.Process.get()));
  EXPECT_FALSE(ProcessEnded(started.Process.get()));

  HWND logger = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (logger = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, kWait));
  PostMessageA(logger, WM_APP, STILL_ACTIVE, 0);  // exit code 259
  ASSERT_EQ(WaitForSingleObject(started.Process.get(), kWait), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  ASSERT_TRUE(GetExitCodeProcess(started.Process.get(), &exitCode));
  EXPECT_EQ(exitCode, static_cast<DWORD>(STILL_ACTIVE));
  EXPECT_TRUE(ProcessEnded(started.Process.get()));
  EXPECT_TRUE(ProcessEnded(nullptr));
}

TEST_F(LauncherTest, AMissingProgramStartsNeitherWay) {
  const LaunchCommand missing = LaunchCommandFor((dir.Path() / "no such folder" / "viewer.exe").wstring());
  uint32_t error = 0;
  EXPECT_FALSE(StartProcess(missing, started, error));
  EXPECT_TRUE(error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND || error == ERROR_DIRECTORY) << error;
  EXPECT_FALSE(StartThroughShell(missing, started));
  EXPECT_EQ(started.Process, nullptr);

  error = 0;
  EXPECT_FALSE(StartProcess(LaunchCommandFor(L""), started, error));
  EXPECT_NE(error, 0u);
}

// What the system gets, through a stand-in for SendInput that takes only a
// part of a batch (as when a desktop switch or a blocking hook stops it).
TEST(SynthesizeKeys, APartlyTakenReplayIsAFailureAndReleasesWhatWentDown) {
  KeyTable table;
  table.LoadKeyList("17,16,39");  // Ctrl+Shift+Right
  const std::vector<KeyEvent> events = KeyEventsFor(table);
  const struct {
    UINT taken;
    bool allTaken;
    std::vector<std::string> releases;  // "<key> <scan code> <flags>" of the second batch
  } cases[] = {
      {6, true, {}},           {0, false, {}}, {1, false, {"17 29 2"}}, {3, false, {"39 77 3", "16 42 2", "17 29 2"}},
      {5, false, {"17 29 2"}},
  };
  for (const auto& c : cases) {
    std::vector<std::vector<INPUT>> batches;
    const bool allTaken = SynthesizeKeys(events, [&](std::vector<INPUT>& inputs) {
      batches.push_back(inputs);
      return batches.size() == 1 ? c.taken : static_cast<UINT>(inputs.size());
    });
    EXPECT_EQ(allTaken, c.allTaken) << c.taken;
    ASSERT_EQ(batches.size(), c.releases.empty() ? 1u : 2u) << c.taken;
    ASSERT_EQ(batches[0].size(), 6u);
    std::vector<std::string> releases;
    if (batches.size() == 2) {
      for (const INPUT& input : batches[1]) {
        EXPECT_EQ(input.type, static_cast<DWORD>(INPUT_KEYBOARD));
        releases.push_back(std::to_string(input.ki.wVk) + " " + std::to_string(input.ki.wScan) + " " +
                           std::to_string(input.ki.dwFlags));
      }
    }
    EXPECT_EQ(releases, c.releases) << c.taken;
  }
  EXPECT_TRUE(SynthesizeKeys({}, [](std::vector<INPUT>&) -> UINT {
    ADD_FAILURE() << "nothing to send";
    return 0;
  }));
}

// SendInput keeps the keyboard's state: a Shift the remote holds (its * is
// Shift+8) would reach the program with the replayed keys. It goes up before
// them and down again after, as real keystrokes the program sees.
TEST_F(LauncherTest, AHeldShiftIsLiftedForTheReplayAndHeldAgainAfter) {
  Launcher launcher([](HANDLE) { return false; });
  std::vector<KeyTable> tables(1);
  tables[0].LoadKeyList("65");
  ASSERT_TRUE(launcher.Launch(loggerPath, std::move(tables)));
  ASSERT_TRUE(LoggerReady());
  HWND logger = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] {
        logger = FindWindowA("KestrumTestKeyLogger", nullptr);
        return logger && GetForegroundWindow() == logger;
      },
      kWait));
  const auto shift = [](bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_LSHIFT;
    input.ki.wScan = 0x2A;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return SendInput(1, &input, sizeof input) == 1;
  };
  // Wine's X11 driver sets its key state to the X server's when the focus
  // moves, which lets go of an injected Shift: pressed again until the
  // system's key state shows it.
  const auto shiftDown = [] { return (GetAsyncKeyState(VK_LSHIFT) & 0x8000) != 0; };
  bool held = false;
  for (int attempt = 0; attempt < 10 && !held; ++attempt) {
    ASSERT_TRUE(shift(false));
    held = WaitUntil(shiftDown, 500);
  }
  ASSERT_TRUE(held);
  EXPECT_EQ(launcher.EmulateKeys(0), Launcher::Press::Replayed);
  EXPECT_TRUE(WaitUntil(
      [&] { return Log().find("down 16\r\nup 16\r\ndown 65\r\nup 65\r\ndown 16\r\n") != std::string::npos; }, kWait))
      << Log();
  EXPECT_TRUE(WaitUntil(shiftDown, kWait)) << "held again, as the remote still holds it";
  ASSERT_TRUE(shift(true));
  EXPECT_TRUE(WaitUntil([&] { return !shiftDown(); }, kWait));
}

// Wine has no integrity levels: a program Kestrum starts runs at its level,
// and the keys go.
TEST_F(LauncherTest, AProgramStartedHereDoesNotRunAboveThisProcess) {
  uint32_t error = 0;
  ASSERT_TRUE(StartProcess(LaunchCommandFor(LoggerPathW()), started, error)) << error;
  ASSERT_TRUE(LoggerReady());
  EXPECT_FALSE(RunsAboveThisProcess(started.Process.get()));
  EXPECT_FALSE(RunsAboveThisProcess(GetCurrentProcess()));
}

TEST_F(LauncherTest, AStoreAppIsActivatedByItsIdAndItsProcessIsTheStartedProgramUntilItEnds) {
  auto activator = std::make_shared<StandInActivator>(LoggerPathW());
  const std::string before = OwnCurrentFolder();
  Launcher launcher([](HANDLE) { return false; });
  launcher.SetAppActivator(activator);
  std::vector<KeyTable> tables(2);
  tables[1].LoadKeyList("16,66");  // Shift+B
  ASSERT_TRUE(launcher.Launch("SHELL:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App", std::move(tables)));
  EXPECT_EQ(activator->Asked, std::vector<std::wstring>{L"Contoso.Player_8wekyb3d8bbwe!App"});
  ASSERT_TRUE(LoggerReady());
  EXPECT_EQ(OwnCurrentFolder(), before) << "an app has no folder to change to";

  EXPECT_EQ(launcher.EmulateKeys(0), Launcher::Press::Ignored);
  EXPECT_EQ(launcher.EmulateKeys(1), Launcher::Press::Replayed);
  EXPECT_TRUE(
      WaitUntil([&] { return Log().find("down 16\r\ndown 66\r\nup 66\r\nup 16\r\n") != std::string::npos; }, kWait))
      << Log();

  HWND logger = FindWindowA("KestrumTestKeyLogger", nullptr);
  ASSERT_NE(logger, nullptr);
  DWORD id = 0;
  GetWindowThreadProcessId(logger, &id);
  const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
  PostMessageA(logger, WM_CLOSE, 0, 0);
  ASSERT_TRUE(process && WaitForSingleObject(process.get(), kWait) == WAIT_OBJECT_0);
  EXPECT_EQ(launcher.EmulateKeys(1), Launcher::Press::ProgramEnded);
  EXPECT_EQ(launcher.EmulateKeys(1), Launcher::Press::ProgramEnded) << "nothing is left to replay into";
  EXPECT_EQ(activator->Asked.size(), 1u);
}

TEST(StoreAppLaunch, AFailedActivationOrAProcessThatCannotBeHeldStartsNothing) {
  const struct {
    const char* path;
    HRESULT answer;
    DWORD processId;
    bool asked;
  } cases[] = {
      {"shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App", HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), 0, true},
      {"shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App", E_FAIL, GetCurrentProcessId(), true},
      // Activated, but without a process to wait for.
      {"shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App", S_OK, 0, true},
      {"shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App", S_OK, 0xFFFFFFF0u, true},
      // No id: nothing to ask for.
      {"shell:AppsFolder\\", S_OK, GetCurrentProcessId(), false},
      {"shell:AppsFolder\\Contoso!App\t", S_OK, GetCurrentProcessId(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.answer) + " " + std::to_string(c.processId));
    auto activator = std::make_shared<StandInActivator>();
    activator->Answer = c.answer;
    activator->ProcessId = c.processId;
    Launcher launcher([](HANDLE) { return false; });
    launcher.SetAppActivator(activator);
    EXPECT_FALSE(launcher.Launch(c.path, std::vector<KeyTable>(2)));
    EXPECT_EQ(activator->Asked.size(), c.asked ? 1u : 0u);
    EXPECT_EQ(launcher.EmulateKeys(0), Launcher::Press::ProgramEnded) << "no program was taken on";
  }
}

// The system's own activation: Wine has no Store apps, so it fails, and
// nothing is taken for a started program.
TEST(StoreAppLaunch, TheSystemsActivationOfAnAppThatIsNotThereFails) {
  const ComApartment com;
  ShellAppActivator system;
  StartedProcess started;
  EXPECT_FALSE(ActivateStoreApp(system, L"Contoso.Player_8wekyb3d8bbwe!App", started));
  EXPECT_EQ(started.Process, nullptr);
  Launcher launcher([](HANDLE) { return false; });
  EXPECT_FALSE(launcher.Launch("shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App", std::vector<KeyTable>(2)));
}
