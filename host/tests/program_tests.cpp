// Kestrum.exe end to end under Wine: a real process, real plug-ins, real
// broadcasts from outside, a real started program receiving real keystrokes.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <sstream>

#include "host/menu_messages.h"
#include "host/tests/kestrum_process.h"

namespace {

constexpr unsigned kWait = 15000;
// The menu's built-in control codes.
constexpr uint32_t kUp = 35, kDown = 33, kSelect = 34, kHideShow = 28;
constexpr COLORREF kNavy = RGB(0, 0, 0x80);      // highlighted row
constexpr COLORREF kSkyBlue = RGB(0xA6, 0xCA, 0xF0);

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

int CountOf(const std::vector<std::string>& lines, const std::string& wanted) {
  int count = 0;
  for (const std::string& line : lines) count += line == wanted;
  return count;
}

// The menu of the end-to-end tests: five visible entries, hidden ones between.
std::string MenuFile(const std::string& program) {
  return "[Player]\r\nExeFileName=" + program + "\r\nVisible=1\r\n3=17,67\r\n40=65\r\n"
         "[Hidden one]\r\nExeFileName=C:\\nothing.exe\r\nVisible=0\r\n"
         "[Viewer]\r\nExeFileName=C:\\no such folder\\viewer.exe\r\nVisible=1\r\n"
         "[Broken keys]\r\nExeFileName=" + program + "\r\nVisible=1\r\n5=17,x\r\n"
         "[Games]\r\nExeFileName=" + program + "\r\n"
         "[Hidden two]\r\nExeFileName=C:\\nothing.exe\r\nVisible=0\r\n"
         "[Radio]\r\nExeFileName=" + program + "\r\nVisible=1\r\n";
}

class ProgramTest : public testing::Test {
 protected:
  // A Kestrum folder with the Alpha plug-in, its menu file and the key logger.
  void SetUpAlphaMenu() {
    folder.AddPlugin("plugin_alpha");
    folder.StoreMenuButtons("Alpha");
    loggerPath = folder.AddProgram("key_logger", "apps\\logger.exe");
    folder.Write("Drivers\\Alpha\\DuMenu.ini", MenuFile(loggerPath));
  }
  std::vector<std::string> LoggerLines() { return Lines(folder.Read("apps\\logger.exe.log")); }
  // Kestrum on the Alpha menu, the menu shown by the remote.
  void StartWithMenuShown() {
    SetUpAlphaMenu();
    running = std::make_unique<KestrumProcess>(folder);
    menu = running->WaitForMenuWindow();
    ASSERT_NE(menu, nullptr);
    PressButton(kHideShow);
    ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  }
  // Start-up is over once the poll timer runs.
  bool WaitForFirstPoll() {
    return WaitUntil([&] { return CountOf(Lines(folder.Read("Drivers\\plugin_alpha.dll.log")), "poll") > 0; },
                     kWait);
  }

  KestrumFolder folder;
  std::string loggerPath;
  std::unique_ptr<KestrumProcess> running;
  HWND menu = nullptr;
};

}  // namespace

TEST_F(ProgramTest, ASecondCopyEndsSilentlyWhileTheFirstKeepsRunning) {
  SetUpAlphaMenu();
  KestrumProcess first(folder);
  ASSERT_TRUE(first.WaitForMenuWindow());

  KestrumProcess second(folder);
  ASSERT_TRUE(second.WaitForExit(kWait));
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_TRUE(first.Running());
  EXPECT_NE(first.FindWindowOfClass("TForm1"), nullptr);
}

TEST_F(ProgramTest, NoUsablePluginIsRefusedAndTheProgramEndsAfterOk) {
  folder.Write("Drivers\\junk.dll", "not a library");
  KestrumProcess kestrum(folder);
  HWND box = kestrum.WaitForMessageBox("Attention!", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxText(box), "Necessary files not found in folder ' Drivers\\ '");
  EXPECT_EQ(kestrum.FindWindowOfClass("TForm1"), nullptr) << "no menu window, so no tray icon";
  KestrumProcess::PressOk(box);
  EXPECT_TRUE(kestrum.WaitForExit(kWait));
  EXPECT_EQ(folder.Read("Preferences.ini"), "") << "nothing is written before the refusal";
}

TEST_F(ProgramTest, StartUpActivatesTheFirstReceiverAndStoresIt) {
  folder.Write("Drivers\\junk.dll", "not a library");
  folder.AddPlugin("plugin_four_exports");
  SetUpAlphaMenu();
  KestrumProcess kestrum(folder);
  HWND menu = kestrum.WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(IsWindowVisible(menu)) << "only the tray icon shows at start";
  EXPECT_EQ(kestrum.WaitForMessageBox("Attention!", 500), nullptr);
  ASSERT_TRUE(WaitUntil([&] { return folder.Read("Preferences.ini").find("Alpha") != std::string::npos; }, kWait));
  EXPECT_NE(folder.Read("Preferences.ini").find("[Current Driver]"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("Drivers\\Alpha")));
  // Loaded once by the scan and once to be used; polled from then on.
  ASSERT_TRUE(WaitUntil([&] { return CountOf(Lines(folder.Read("Drivers\\plugin_alpha.dll.log")), "poll") >= 2; },
                        kWait));
  EXPECT_EQ(CountOf(Lines(folder.Read("Drivers\\plugin_alpha.dll.log")), "load"), 2);
}

TEST_F(ProgramTest, APluginThatAnswersFalseIsPolledOnceButItsOwnPressesArrive) {
  folder.AddPlugin("plugin_quiet");
  folder.StoreMenuButtons("Quiet");
  folder.Write("Drivers\\Quiet\\DuMenu.ini", "[One]\r\nExeFileName=C:\\x.exe\r\n[Two]\r\nExeFileName=C:\\y.exe\r\n");
  KestrumProcess kestrum(folder);
  HWND menu = kestrum.WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  // The plug-in posts code 28, the menu's hide/show button, on its own.
  EXPECT_TRUE(WaitForVisible(menu, true, kWait));
  Sleep(1000);
  const auto log = Lines(folder.Read("Drivers\\plugin_quiet.dll.log"));
  EXPECT_EQ(CountOf(log, "poll"), 1);
  EXPECT_EQ(CountOf(log, "self-post"), 1);
}

TEST_F(ProgramTest, TheRemoteShowsMovesAndLaunchesAndTheKeysReachTheProgram) {
  SetUpAlphaMenu();
  KestrumProcess kestrum(folder);
  HWND menu = kestrum.WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  const std::vector<std::string> first{"Player", "Viewer", "Broken keys"};
  ASSERT_TRUE(WaitUntil([&] { return kestrum.MenuRowTexts() == first; }, kWait));

  PressButton(kHideShow);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  Sleep(300);  // let the rows paint
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 0), 0);

  // Up from the first entry wraps to the last, on a scrolled top row.
  PressButton(kUp);
  const std::vector<std::string> scrolled{"Radio", "Player", "Viewer"};
  // The rows change one after another: wait for all of them.
  EXPECT_TRUE(WaitUntil([&] { return kestrum.MenuRowTexts() == scrolled; }, kWait)) << kestrum.MenuRowTexts().front();
  Sleep(300);
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 0), 0);

  // Down twice: Player is highlighted on the middle row.
  PressButton(kDown);
  PressButton(kDown);
  PressButton(kUp);
  Sleep(500);
  EXPECT_EQ(kestrum.MenuRowTexts(), (std::vector<std::string>{"Radio", "Player", "Viewer"}));
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 1), 1);
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kSkyBlue); }, 0), 0)
      << "the other rows are drawn in the passive colour";

  PressButton(kSelect);
  ASSERT_TRUE(WaitForVisible(menu, false, kWait));
  ASSERT_TRUE(WaitUntil([&] { return CountOf(LoggerLines(), "ready") == 1; }, kWait));
  const std::string started = LoggerLines().front();
  std::string kestrumFolder = folder.Path();
  kestrumFolder.pop_back();  // the current folder has no trailing backslash
  EXPECT_EQ(started, "started in " + kestrumFolder) << "the program starts in Kestrum's folder";
  Sleep(500);  // the logger takes the focus

  // Button index 3 holds Ctrl+C; the plug-in maps index 3 to code 7.
  PressButton(7);
  ASSERT_TRUE(WaitUntil([&] { return LoggerLines().size() >= 6; }, kWait));
  EXPECT_EQ(LoggerLines(), (std::vector<std::string>{started, "ready", "down 17", "down 67", "up 67", "up 17"}));
  // Button code 3 (index 7) has no keys; the hide/show button replays nothing
  // and does not show the menu; a code beyond the table is ignored.
  PressButton(3);
  PressButton(kHideShow);
  PressButton(40);
  PressButton(0xFFFFFFFFu);
  Sleep(500);
  EXPECT_EQ(LoggerLines().size(), 6u);
  EXPECT_FALSE(IsWindowVisible(menu));

  // The program ends; the next press brings the menu back, same highlight.
  HWND logger = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (logger = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, kWait));
  PostMessageA(logger, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil([&] { return FindWindowA("KestrumTestKeyLogger", nullptr) == nullptr; }, kWait));
  Sleep(300);
  PressButton(7);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  Sleep(300);
  EXPECT_EQ(kestrum.MenuRowTexts(), (std::vector<std::string>{"Radio", "Player", "Viewer"}));
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 1), 1);
  EXPECT_EQ(LoggerLines().size(), 6u) << "the press that brought the menu back sent no key";
  // And the menu is in charge again.
  PressButton(kDown);
  ASSERT_TRUE(WaitUntil([&] { return RowShowingColour(kestrum.MenuRows(), kNavy) == 2; }, kWait));
}

TEST_F(ProgramTest, AMissingProgramIsReportedAndTheMenuStaysHidden) {
  ASSERT_NO_FATAL_FAILURE(StartWithMenuShown());
  KestrumProcess& kestrum = *running;
  PressButton(kDown);  // Viewer, whose program does not exist
  PressButton(kSelect);
  HWND box = kestrum.WaitForMessageBox("Attention!", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxText(box), "It`s imposible to run ' C:\\no such folder\\viewer.exe '");
  KestrumProcess::PressOk(box);
  EXPECT_FALSE(IsWindowVisible(menu));
  // The menu is still in charge: hide/show brings it back.
  PressButton(kHideShow);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait));
}

TEST_F(ProgramTest, AMalformedKeyListAbandonsTheSelectionAndStartsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWithMenuShown());
  KestrumProcess& kestrum = *running;
  PressButton(kDown);
  PressButton(kDown);  // Broken keys
  PressButton(kSelect);
  HWND box = kestrum.WaitForMessageBox("Error", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxText(box), "'x' is not a valid integer value");
  KestrumProcess::PressOk(box);
  Sleep(500);
  EXPECT_EQ(folder.Read("apps\\logger.exe.log"), "") << "nothing was started";
  EXPECT_TRUE(IsWindowVisible(menu)) << "the selection was abandoned before the menu was hidden";
}

TEST_F(ProgramTest, ExitFromTheTrayMenuEndsKestrumAndLeavesTheProgramRunning) {
  ASSERT_NO_FATAL_FAILURE(StartWithMenuShown());
  KestrumProcess& kestrum = *running;
  PressButton(kSelect);
  HWND logger = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (logger = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, kWait));

  // A right click on the icon pops up the menu; its last item is "Exit".
  PostMessageA(menu, UM_TRAYNOTIFY, 0, WM_RBUTTONDOWN);
  HWND popup = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (popup = kestrum.FindWindowOfClass("#32768")) != nullptr && IsWindowVisible(popup); },
                        kWait));
  // The pop-up menu's loop reads the keys from its thread's queue, wherever
  // the keyboard focus is.
  PostMessageA(popup, WM_KEYDOWN, VK_UP, 0);
  PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(kestrum.WaitForExit(kWait));
  EXPECT_NE(FindWindowA("KestrumTestKeyLogger", nullptr), nullptr) << "the started program keeps running";
  PostMessageA(FindWindowA("KestrumTestKeyLogger", nullptr), WM_CLOSE, 0, 0);
}

TEST_F(ProgramTest, ALogOffQueryEndsKestrumAtOnce) {
  SetUpAlphaMenu();
  KestrumProcess kestrum(folder);
  ASSERT_TRUE(WaitForFirstPoll());
  HWND settings = kestrum.WaitForWindowOfClass("TFormx", kWait);
  ASSERT_NE(settings, nullptr);
  DWORD_PTR answer = 0;
  ASSERT_TRUE(SendMessageTimeoutA(settings, WM_QUERYENDSESSION, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
  EXPECT_EQ(answer, 1u);
  EXPECT_TRUE(kestrum.WaitForExit(kWait));
}

TEST_F(ProgramTest, SelectWhileTheMenuIsHiddenDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWithMenuShown());
  PressButton(kHideShow);
  ASSERT_TRUE(WaitForVisible(menu, false, kWait));
  PressButton(kSelect);
  Sleep(500);
  EXPECT_EQ(folder.Read("apps\\logger.exe.log"), "");
  EXPECT_FALSE(IsWindowVisible(menu));
}
