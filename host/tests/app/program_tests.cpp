// Kestrum.exe end to end under Wine: a real process, real plug-ins, real
// broadcasts from outside, a real started program receiving real keystrokes.
#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>

#include <filesystem>
#include <memory>

#include "host/launch/system_key_names.h"
#include "host/menu/menu_messages.h"
#include "host/tests/support/kestrum_process.h"
#include "host/tests/support/window_driver.h"

namespace {

constexpr unsigned kWait = 15000;
// The menu's built-in control codes.
constexpr uint32_t kUp = 35, kDown = 33, kSelect = 34, kHideShow = 28;
constexpr COLORREF kNavy = RGB(0, 0, 0x80);  // highlighted row
constexpr COLORREF kSkyBlue = RGB(0xA6, 0xCA, 0xF0);

int CountOf(const std::vector<std::string>& lines, const std::string& wanted) {
  int count = 0;
  for (const std::string& line : lines) count += line == wanted;
  return count;
}

// Whether a process runs from an executable file of this name. Kestrum
// starts a program before it handles its next message, so once it has
// settled, a program it started is there.
bool ProcessRuns(const char* exeName) {
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  bool found = false;
  for (BOOL more = Process32First(snapshot, &entry); more && !found; more = Process32Next(snapshot, &entry)) {
    found = lstrcmpiA(entry.szExeFile, exeName) == 0;
  }
  CloseHandle(snapshot);
  return found;
}

// Closes a window and waits until its process has ended: Kestrum notices a
// started program's end by its process, which outlives its last window for
// a moment.
bool CloseAndWaitForItsProcess(HWND window, unsigned timeoutMs) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
  PostMessageA(window, WM_CLOSE, 0, 0);
  return process && WaitForSingleObject(process.get(), timeoutMs) == WAIT_OBJECT_0;
}

// The menu of the end-to-end tests: five visible entries, hidden ones between.
std::string MenuFile(const std::string& program) {
  return "[Player]\r\nExeFileName=" + program +
         "\r\nVisible=1\r\n3=17,67\r\n40=65\r\n"
         "[Hidden one]\r\nExeFileName=C:\\nothing.exe\r\nVisible=0\r\n"
         "[Viewer]\r\nExeFileName=C:\\no such folder\\viewer.exe\r\nVisible=1\r\n"
         "[Broken keys]\r\nExeFileName=" +
         program +
         "\r\nVisible=1\r\n5=17,x\r\n"
         "[Games]\r\nExeFileName=" +
         program +
         "\r\n"
         "[Hidden two]\r\nExeFileName=C:\\nothing.exe\r\nVisible=0\r\n"
         "[Radio]\r\nExeFileName=" +
         program + "\r\nVisible=1\r\n";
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
  std::vector<std::string> LoggerLines() { return LogLines(folder.Read("apps\\logger.exe.log")); }
  // Kestrum on the Alpha menu, the menu shown by the remote.
  void StartWithMenuShown(const std::vector<std::wstring>& environment = {}) {
    SetUpAlphaMenu();
    running = std::make_unique<KestrumProcess>(folder, "", environment);
    menu = running->WaitForMenuWindow();
    ASSERT_NE(menu, nullptr);
    PressButton(kHideShow);
    ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  }
  // Start-up is over once the poll timer runs.
  bool WaitForFirstPoll() {
    return WaitUntil([&] { return CountOf(LogLines(folder.Read("Drivers\\plugin_alpha.dll.log")), "poll") > 0; },
                     kWait);
  }

  // Kestrum, started in startFolder, on a one-entry menu whose program is
  // the key logger at relative (button code 0 sends A); the entry started
  // and the logger ready. keys: the entry's key lists by button index.
  void StartLogger(const std::string& relative, const std::string& startFolder = "",
                   const std::string& keys = "0=65\r\n") {
    folder.AddPlugin("plugin_alpha");
    folder.StoreMenuButtons("Alpha", 35, 33, 34, 28, keyHelpButton);
    loggerPath = folder.AddProgram("key_logger", relative);
    loggerLog = relative + ".log";
    folder.Write("Drivers\\Alpha\\DuMenu.ini", "[Player]\r\nExeFileName=" + loggerPath + "\r\n" + keys);
    running = std::make_unique<KestrumProcess>(folder, startFolder, environment);
    menu = running->WaitForMenuWindow();
    ASSERT_NE(menu, nullptr);
    PressButton(kHideShow);
    ASSERT_TRUE(WaitForVisible(menu, true, kWait));
    PressButton(kSelect);
    ASSERT_TRUE(WaitUntil([&] { return CountOf(LogLines(folder.Read(loggerLog)), "ready") == 1; }, kWait));
    ASSERT_TRUE(
        WaitUntil([&] { return (logger = FindWindowA("KestrumTestKeyLogger", "Key logger")) != nullptr; }, kWait));
  }
  // No started program outlives its test (its Wine session would wait for
  // it, and the next test looks for a started logger).
  void TearDown() override {
    while (HWND left = FindWindowA("KestrumTestKeyLogger", nullptr)) {
      PostMessageA(left, WM_CLOSE, 0, 0);
      if (!WaitUntil([&] { return !IsWindow(left); }, kWait)) break;
    }
    EXPECT_TRUE(WaitUntil([] { return !ProcessRuns("logger.exe"); }, kWait)) << "a started logger is left";
  }
  // Ends the logger with exitCode and waits until its process has ended.
  void EndLogger(WPARAM exitCode) {
    DWORD id = 0;
    GetWindowThreadProcessId(logger, &id);
    const KernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
    ASSERT_TRUE(process);
    PostMessageA(logger, WM_APP, exitCode, 0);
    ASSERT_EQ(WaitForSingleObject(process.get(), kWait), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(process.get(), &code));
    ASSERT_EQ(code, exitCode);
  }
  // Waits until the logger has logged line count times.
  bool LoggerLogged(const std::string& line, int count = 1) {
    return WaitUntil([&] { return CountOf(LogLines(folder.Read(loggerLog)), line) >= count; }, kWait);
  }

  KestrumFolder folder;
  // For StartLogger: the stored "Show keys" button, and Kestrum's environment.
  int keyHelpButton = KestrumFolder::kNotStored;
  std::vector<std::wstring> environment;
  std::string loggerPath;
  std::string loggerLog = "apps\\logger.exe.log";
  std::unique_ptr<KestrumProcess> running;
  HWND menu = nullptr;
  HWND logger = nullptr;
};

// Whether window comes before other in the Z order of the top-level windows.
bool Above(HWND window, HWND other) {
  for (HWND at = GetTopWindow(nullptr); at; at = GetWindow(at, GW_HWNDNEXT)) {
    if (at == window) return true;
    if (at == other) return false;
  }
  return false;
}

// A box the user must answer: the foreground window, above the always-on-top
// menu.
void ExpectInFrontOf(HWND box, HWND menu) {
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == box; }, kWait)) << "the box is the foreground window";
  EXPECT_TRUE(GetWindowLongA(box, GWL_EXSTYLE) & WS_EX_TOPMOST) << "the box is always on top, as the menu is";
  EXPECT_TRUE(Above(box, menu));
}

// The current folder of a running Kestrum, with its trailing backslash.
std::string KestrumCurrentFolder(const KestrumProcess& kestrum) {
  const KernelHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, kestrum.Id()));
  const std::wstring folder = process ? CurrentFolderOf(process.get()) : std::wstring();
  return std::filesystem::path(folder).string();
}

std::string WithTrailingBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace

// A second start brings the first copy's settings window to the front,
// and ends; a window of another program with the menu window's class name
// is left alone. The tray's "Show menu" then shows the on-screen menu.
TEST_F(ProgramTest, ASecondStartBringsTheSettingsWindowToTheFrontAndEnds) {
  SetUpAlphaMenu();
  KestrumProcess first(folder);
  const HWND firstMenu = first.WaitForMenuWindow();
  ASSERT_NE(firstMenu, nullptr);
  HWND settings = first.FindWindowOfClass("TFormx");
  ASSERT_NE(settings, nullptr);
  EXPECT_FALSE(IsWindowVisible(settings));
  WNDCLASSA impostorClass{};
  impostorClass.lpfnWndProc = DefWindowProcA;
  impostorClass.hInstance = GetModuleHandleA(nullptr);
  impostorClass.lpszClassName = "TForm1";
  RegisterClassA(&impostorClass);
  const HWND impostor = CreateWindowExA(0, "TForm1", "another program", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                        impostorClass.hInstance, nullptr);
  ASSERT_NE(impostor, nullptr);
  TakeForeground();

  KestrumProcess second(folder);
  ASSERT_TRUE(second.WaitForExit(kWait));
  EXPECT_EQ(second.ExitCode(), 0u);
  EXPECT_TRUE(first.Running());
  EXPECT_TRUE(WaitForVisible(settings, true, kWait));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == settings; }, kWait));
  EXPECT_FALSE(IsWindowVisible(firstMenu)) << "the settings, not the on-screen menu";
  DestroyWindow(impostor);

  // The tray's "Show menu", its second item, brings up the on-screen menu.
  PostMessageA(firstMenu, UM_TRAYNOTIFY, 0, WM_RBUTTONDOWN);
  HWND popup = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (popup = first.FindWindowOfClass("#32768")) != nullptr && IsWindowVisible(popup); }, kWait));
  for (int i = 0; i < 2; ++i) PostMessageA(popup, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_TRUE(WaitForVisible(firstMenu, true, kWait)) << "Show menu";
}

TEST_F(ProgramTest, NoUsablePluginIsRefusedAndTheProgramEndsAfterOk) {
  folder.Write("Drivers\\junk.dll", "not a library");
  KestrumProcess kestrum(folder);
  HWND box = kestrum.WaitForMessageBox("Attention!", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(KestrumProcess::MessageBoxText(box), "Necessary files not found in folder ' Drivers\\ '");
  EXPECT_EQ(kestrum.FindWindowOfClass("TForm1"), nullptr) << "no menu window, so no tray icon";
  KestrumProcess::PressOk(box);
  ASSERT_TRUE(kestrum.WaitForExit(kWait));
  EXPECT_EQ(kestrum.ExitCode(), 0u) << "an orderly end, no crash";
  EXPECT_EQ(folder.Read("Preferences.ini"), "") << "nothing is written before the refusal";
}

TEST_F(ProgramTest, APluginReportingMoreButtonsThanAnyRemoteHasGetsTheBoxOfOneThatCannotBeLoaded) {
  folder.AddPlugin("plugin_huge_count");
  KestrumProcess kestrum(folder);
  HWND box = kestrum.WaitForMessageBox("Attention!", kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(
      KestrumProcess::MessageBoxText(box),
      "The receiver plug-in ' Huge ' cannot be loaded; the remote will not work until another receiver is chosen");
  KestrumProcess::PressOk(box);
  ASSERT_NE(kestrum.WaitForMenuWindow(), nullptr);
  EXPECT_TRUE(kestrum.Running()) << "another receiver may still be chosen";
  const auto log = LogLines(folder.Read("Drivers\\plugin_huge_count.dll.log"));
  EXPECT_EQ(CountOf(log, "count"), 1);
  EXPECT_EQ(CountOf(log, "poll"), 0) << "the refused plug-in is not held, so never polled";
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
  ASSERT_TRUE(
      WaitUntil([&] { return CountOf(LogLines(folder.Read("Drivers\\plugin_alpha.dll.log")), "poll") >= 2; }, kWait));
  EXPECT_EQ(CountOf(LogLines(folder.Read("Drivers\\plugin_alpha.dll.log")), "load"), 2);
  // COM was started on the program's thread before anything could call the
  // shell: the plug-in, polled on that thread, finds its apartment.
  EXPECT_EQ(folder.Read("Drivers\\plugin_alpha.dll.apartment"), "single-threaded\r\n");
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
  // Time for ten polls at the fastest interval, had polling gone on.
  Sleep(1000);
  const auto log = LogLines(folder.Read("Drivers\\plugin_quiet.dll.log"));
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
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 0), 0);

  // Up from the first entry wraps to the last, on a scrolled top row.
  PressButton(kUp);
  const std::vector<std::string> scrolled{"Radio", "Player", "Viewer"};
  // The rows change one after another: wait for all of them.
  EXPECT_TRUE(WaitUntil([&] { return kestrum.MenuRowTexts() == scrolled; }, kWait)) << kestrum.MenuRowTexts().front();
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 0), 0);

  // Down twice moves the highlight to the bottom row, Up back to the middle
  // one, Player; the rows stay where they are.
  struct Move {
    uint32_t button;
    int highlighted;
  };
  for (const Move& move : {Move{kDown, 1}, Move{kDown, 2}, Move{kUp, 1}}) {
    PressButton(move.button);
    ASSERT_TRUE(kestrum.Settle());
    EXPECT_EQ(kestrum.MenuRowTexts(), scrolled);
    EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, move.highlighted),
              move.highlighted);
  }
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kSkyBlue); }, 0), 0)
      << "the other rows are drawn in the passive colour";

  PressButton(kSelect);
  ASSERT_TRUE(WaitForVisible(menu, false, kWait));
  ASSERT_TRUE(WaitUntil([&] { return CountOf(LoggerLines(), "ready") == 1; }, kWait));
  const std::string started = LoggerLines()[0];
  const std::string commandLine = LoggerLines()[1];
  HWND logger = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (logger = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, kWait));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == logger; }, kWait)) << "the logger takes the focus";

  // Button index 3 holds Ctrl+C; the plug-in maps index 3 to code 7.
  PressButton(7);
  ASSERT_TRUE(WaitUntil([&] { return LoggerLines().size() >= 7; }, kWait));
  EXPECT_EQ(LoggerLines(),
            (std::vector<std::string>{started, commandLine, "ready", "down 17", "down 67", "up 67", "up 17"}));
  // Button code 3 (index 7) has no keys; the hide/show button replays nothing
  // and does not show the menu; a code beyond the table is ignored. Ctrl+C
  // once more after them: keys reach the logger in the order they were
  // sent, so when it has arrived, nothing came before it.
  PressButton(3);
  PressButton(kHideShow);
  PressButton(40);
  PressButton(0xFFFFFFFFu);
  PressButton(7);
  ASSERT_TRUE(WaitUntil([&] { return LoggerLines().size() >= 11; }, kWait));
  EXPECT_EQ(LoggerLines(), (std::vector<std::string>{started, commandLine, "ready", "down 17", "down 67", "up 67",
                                                     "up 17", "down 17", "down 67", "up 67", "up 17"}));
  EXPECT_FALSE(IsWindowVisible(menu));

  // The program ends; the next press brings the menu back, same highlight.
  ASSERT_TRUE(CloseAndWaitForItsProcess(logger, kWait));
  PressButton(7);
  ASSERT_TRUE(WaitForVisible(menu, true, kWait));
  ASSERT_TRUE(kestrum.Settle());
  EXPECT_EQ(kestrum.MenuRowTexts(), (std::vector<std::string>{"Radio", "Player", "Viewer"}));
  EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 1), 1);
  EXPECT_EQ(LoggerLines().size(), 11u) << "the press that brought the menu back sent no key";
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
  ExpectInFrontOf(box, menu);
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
  ExpectInFrontOf(box, menu);
  KestrumProcess::PressOk(box);
  ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWait));
  ASSERT_TRUE(kestrum.Settle());
  EXPECT_FALSE(ProcessRuns("logger.exe")) << "nothing was started";
  EXPECT_EQ(folder.Read("apps\\logger.exe.log"), "");
  EXPECT_TRUE(IsWindowVisible(menu)) << "the selection was abandoned before the menu was hidden";
}

namespace {

// The text of the control that has the keyboard focus on box's thread.
std::string FocusedControlText(HWND box) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info) || !info.hwndFocus) return "(no focus)";
  char text[64] = {};
  GetWindowTextA(info.hwndFocus, text, sizeof text);
  return text;
}

// A box from a remote press closes by itself after this long in the tests.
const std::vector<std::wstring> kShortBoxTimeout{L"KESTRUM_TEST_BOX_TIMEOUT_MS=2000"};

}  // namespace

// With the box of a program that cannot be started above the menu, the
// remote is not dead: select closes the box, and so does hide/show; the
// other buttons pressed meanwhile are dropped, and the next press after the
// box is the menu's again.
TEST_F(ProgramTest, TheRemoteClosesTheBoxOfAMissingProgramAndTheMenuAnswersAgain) {
  ASSERT_NO_FATAL_FAILURE(StartWithMenuShown());
  KestrumProcess& kestrum = *running;
  PressButton(kDown);  // Viewer, whose program does not exist
  for (const uint32_t answer : {kSelect, kHideShow}) {
    SCOPED_TRACE(answer == kSelect ? "select" : "hide/show");
    PressButton(kSelect);
    HWND box = kestrum.WaitForMessageBox("Attention!", kWait);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(KestrumProcess::MessageBoxText(box), "It`s imposible to run ' C:\\no such folder\\viewer.exe '");
    PressButton(kDown);
    PressButton(7);
    ASSERT_TRUE(kestrum.Settle());
    EXPECT_TRUE(IsWindow(box)) << "down, and a button that steers nothing, leave the box open";
    PressButton(answer);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWait));
    ASSERT_TRUE(kestrum.Settle());
    EXPECT_FALSE(IsWindowVisible(menu)) << "the press that closed the box did nothing else";
    EXPECT_EQ(kestrum.WaitForMessageBox("Attention!", 300), nullptr);

    PressButton(kHideShow);
    ASSERT_TRUE(WaitForVisible(menu, true, kWait));
    ASSERT_TRUE(kestrum.Settle());
    EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 1), 1)
        << "the down pressed while the box was open did not move the menu";
  }
  PressButton(kDown);
  EXPECT_TRUE(WaitUntil([&] { return RowShowingColour(kestrum.MenuRows(), kNavy) == 2; }, kWait));
}

// A box of two buttons (OK, the default, and Cancel) that a plug-in shows
// while Kestrum starts it: up and down move the focus between the buttons,
// select presses the focused one and hide/show presses Cancel wherever the
// focus is. The presses do nothing else: the menu, shown afterwards, has not
// moved.
TEST_F(ProgramTest, UpAndDownMoveTheFocusOfABoxOfTwoButtonsAndSelectOrHideShowAnswerIt) {
  struct Case {
    const char* name;
    std::vector<uint32_t> presses;        // the last one answers the box
    std::vector<std::string> focusAfter;  // the focus after each of the others
    int answer;
  };
  const Case cases[] = {
      {"select on the default", {kSelect}, {}, IDOK},
      {"down, up, down, select", {kDown, kUp, kDown, kSelect}, {"Cancel", "OK", "Cancel"}, IDCANCEL},
      {"down, up, select", {kDown, kUp, kSelect}, {"Cancel", "OK"}, IDOK},
      {"hide/show with OK focused", {kHideShow}, {}, IDCANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KestrumFolder asker;
    asker.AddPlugin("plugin_asker");
    asker.StoreMenuButtons("Asker");
    asker.Write("Drivers\\Asker\\DuMenu.ini",
                "[One]\r\nExeFileName=C:\\one.exe\r\n[Two]\r\nExeFileName=C:\\two.exe\r\n");
    KestrumProcess kestrum(asker);
    HWND box = kestrum.WaitForMessageBox("Asker", kWait);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return FocusedControlText(box) == "OK"; }, kWait)) << FocusedControlText(box);
    for (size_t i = 0; i + 1 < c.presses.size(); ++i) {
      PressButton(c.presses[i]);
      ASSERT_TRUE(kestrum.Settle());
      EXPECT_EQ(FocusedControlText(box), c.focusAfter[i]) << "after press " << i + 1;
      EXPECT_TRUE(IsWindow(box));
    }
    PressButton(c.presses.back());
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWait));
    // The plug-in logs the answer once MessageBox has returned.
    ASSERT_TRUE(WaitUntil(
        [&] { return asker.Read("Drivers\\plugin_asker.dll.log").find("box answer") != std::string::npos; }, kWait));
    const std::string log = asker.Read("Drivers\\plugin_asker.dll.log");
    EXPECT_NE(log.find("box answer " + std::to_string(c.answer) + "\r\n"), std::string::npos) << log;

    HWND menu = kestrum.WaitForMenuWindow();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(kestrum.Settle());
    EXPECT_FALSE(IsWindowVisible(menu)) << "the presses for the box did not reach the menu";
    PressButton(kHideShow);
    ASSERT_TRUE(WaitForVisible(menu, true, kWait));
    EXPECT_EQ(Eventually([&] { return RowShowingColour(kestrum.MenuRows(), kNavy); }, 0), 0);
  }
}

// Nobody may be on the sofa: a box that a remote press brought up closes by
// itself with its answer, OK, after its time (two seconds in this test),
// and the remote steers the menu again.
TEST_F(ProgramTest, ABoxFromARemotePressClosesByItselfAfterItsTime) {
  ASSERT_NO_FATAL_FAILURE(StartWithMenuShown(kShortBoxTimeout));
  KestrumProcess& kestrum = *running;
  struct Case {
    const char* entry;  // one down from the entry before
    const char* caption;
    bool menuShownAfter;
  };
  // The missing program hides the menu; the broken key list leaves it shown.
  for (const Case& c : {Case{"Viewer", "Attention!", false}, Case{"Broken keys", "Error", true}}) {
    SCOPED_TRACE(c.entry);
    if (!IsWindowVisible(menu)) {
      PressButton(kHideShow);
      ASSERT_TRUE(WaitForVisible(menu, true, kWait));
    }
    PressButton(kDown);
    PressButton(kSelect);
    HWND box = kestrum.WaitForMessageBox(c.caption, kWait);
    ASSERT_NE(box, nullptr);
    const ULONGLONG shown = GetTickCount64();
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, kWait)) << "the box closes by itself";
    EXPECT_GE(GetTickCount64() - shown, 1000u) << "not before its time";
    ASSERT_TRUE(kestrum.Settle());
    EXPECT_EQ(IsWindowVisible(menu) != FALSE, c.menuShownAfter);
  }
  EXPECT_FALSE(ProcessRuns("logger.exe")) << "closing the key-list error starts nothing";
  PressButton(kUp);  // from Broken keys, the bottom row
  EXPECT_TRUE(WaitUntil([&] { return RowShowingColour(kestrum.MenuRows(), kNavy) == 1; }, kWait));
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
  ASSERT_TRUE(WaitUntil(
      [&] { return (popup = kestrum.FindWindowOfClass("#32768")) != nullptr && IsWindowVisible(popup); }, kWait));
  // The pop-up menu's loop reads the keys from its thread's queue, wherever
  // the keyboard focus is.
  PostMessageA(popup, WM_KEYDOWN, VK_UP, 0);
  PostMessageA(popup, WM_KEYDOWN, VK_RETURN, 0);
  ASSERT_TRUE(kestrum.WaitForExit(kWait));
  EXPECT_EQ(kestrum.ExitCode(), 0u) << "an orderly end, no crash";
  EXPECT_NE(FindWindowA("KestrumTestKeyLogger", nullptr), nullptr) << "the started program keeps running";
  PostMessageA(FindWindowA("KestrumTestKeyLogger", nullptr), WM_CLOSE, 0, 0);
}

namespace {
// A shutdown as Windows runs it: WM_QUERYENDSESSION to every top-level
// window of the process, then WM_ENDSESSION to each, TRUE when the session
// ends and FALSE when some program refused. Counts the windows that answered
// the query with TRUE into agreed, and the classes reached into classes.
void SendToEveryWindow(const KestrumProcess& kestrum, UINT message, WPARAM wParam, size_t* agreed = nullptr,
                       std::vector<std::string>* classes = nullptr) {
  struct Search {
    DWORD process;
    std::vector<HWND> windows;
  } search{kestrum.Id(), {}};
  EnumWindows(
      [](HWND window, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == s->process) s->windows.push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  for (HWND window : search.windows) {
    DWORD_PTR answer = 0;
    const bool answered = SendMessageTimeoutA(window, message, wParam, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0;
    if (agreed && answered && answer == TRUE) ++*agreed;
    if (classes) {
      char name[64] = {};
      GetClassNameA(window, name, sizeof name);
      classes->push_back(name);
    }
  }
}
}  // namespace

TEST_F(ProgramTest, OnlyTheSessionsEndEndsKestrumAndACancelledShutdownLeavesTheRemoteWorking) {
  SetUpAlphaMenu();
  running = std::make_unique<KestrumProcess>(folder);
  KestrumProcess& kestrum = *running;
  menu = kestrum.WaitForMenuWindow();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(WaitForFirstPoll());

  // The query alone: every window agrees, both of Kestrum's main windows
  // among them, and nothing ends.
  size_t agreed = 0;
  std::vector<std::string> classes;
  SendToEveryWindow(kestrum, WM_QUERYENDSESSION, 0, &agreed, &classes);
  EXPECT_EQ(agreed, classes.size()) << "every window answers TRUE";
  EXPECT_EQ(CountOf(classes, "TForm1"), 1) << "the menu window is asked";
  EXPECT_EQ(CountOf(classes, "TFormx"), 1) << "the settings window is asked";
  PressButton(kHideShow);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait)) << "the remote works after the query";

  // Another program refused the shutdown: the session goes on, and so do
  // Kestrum and its remote.
  SendToEveryWindow(kestrum, WM_ENDSESSION, FALSE);
  PressButton(kHideShow);
  EXPECT_TRUE(WaitForVisible(menu, false, kWait));
  PressButton(kHideShow);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait)) << "the remote works after the cancelled shutdown";
  PressButton(kDown);
  EXPECT_TRUE(WaitUntil([&] { return RowShowingColour(kestrum.MenuRows(), kNavy) == 1; }, kWait)) << "the cursor moves";
  EXPECT_TRUE(kestrum.Running());

  // The next shutdown goes through: Kestrum ends in order.
  agreed = 0;
  classes.clear();
  SendToEveryWindow(kestrum, WM_QUERYENDSESSION, 0, &agreed, &classes);
  EXPECT_EQ(agreed, classes.size());
  SendToEveryWindow(kestrum, WM_ENDSESSION, TRUE);
  EXPECT_TRUE(kestrum.WaitForExit(kWait));
  EXPECT_EQ(kestrum.ExitCode(), 0u) << "the message loop ended, not a crash or a kill";
}

TEST_F(ProgramTest, SelectWhileTheMenuIsHiddenDoesNothing) {
  ASSERT_NO_FATAL_FAILURE(StartWithMenuShown());
  PressButton(kHideShow);
  ASSERT_TRUE(WaitForVisible(menu, false, kWait));
  PressButton(kSelect);
  ASSERT_TRUE(running->Settle());
  EXPECT_FALSE(ProcessRuns("logger.exe")) << "nothing was started";
  EXPECT_EQ(folder.Read("apps\\logger.exe.log"), "");
  EXPECT_FALSE(IsWindowVisible(menu));
}

TEST_F(ProgramTest, TheProgramStartsInItsOwnFolderWithItsQuotedPathAndKestrumStaysWhereItWas) {
  std::filesystem::create_directories(folder.Path("elsewhere"));
  ASSERT_NO_FATAL_FAILURE(StartLogger("apps\\Key Logger\\logger.exe", folder.Path("elsewhere")));
  const std::vector<std::string> lines = LogLines(folder.Read(loggerLog));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "started in " + folder.Path("apps\\Key Logger"));
  EXPECT_EQ(lines[1], "command line \"" + loggerPath + "\"");
  EXPECT_EQ(KestrumCurrentFolder(*running), WithTrailingBackslash(folder.Path("elsewhere")));

  // A program's exit code may be 259, the number that reads "still active".
  ASSERT_NO_FATAL_FAILURE(EndLogger(STILL_ACTIVE));
  PressButton(0);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait)) << "the program's end was noticed";
  EXPECT_EQ(CountOf(LogLines(folder.Read(loggerLog)), "down 65"), 0);
  EXPECT_EQ(KestrumCurrentFolder(*running), WithTrailingBackslash(folder.Path("elsewhere")));
}

TEST_F(ProgramTest, WithTheDesktopInFrontAPressStillReachesTheProgram) {
  ASSERT_NO_FATAL_FAILURE(StartLogger("apps\\logger.exe"));
  // The user minimized the program and clicked the desktop: the keys would
  // go nowhere.
  ShowWindow(logger, SW_MINIMIZE);
  SetForegroundWindow(GetDesktopWindow());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == GetDesktopWindow(); }, kWait));
  PressButton(0);
  EXPECT_TRUE(LoggerLogged("down 65"));
  EXPECT_FALSE(IsIconic(logger));
  EXPECT_EQ(GetForegroundWindow(), logger);
}

TEST_F(ProgramTest, WithAWindowOfTheProgramsOwnInFrontThePressGoesThere) {
  ASSERT_NO_FATAL_FAILURE(StartLogger("apps\\logger.exe"));
  PostMessageA(logger, WM_APP + 1, 0, 0);
  ASSERT_TRUE(LoggerLogged("second window"));
  HWND second = nullptr;
  ASSERT_TRUE(WaitUntil(
      [&] { return (second = FindWindowA("KestrumTestKeyLogger", "Key logger's second window")) != nullptr; }, kWait));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == second; }, kWait));
  PressButton(0);
  EXPECT_TRUE(LoggerLogged("second down 65"));
  EXPECT_EQ(CountOf(LogLines(folder.Read(loggerLog)), "down 65"), 0) << "the main window got nothing";
  EXPECT_EQ(GetForegroundWindow(), second);
}

TEST_F(ProgramTest, AReturnToAMenuThatLostAllItsEntriesShowsNothing) {
  ASSERT_NO_FATAL_FAILURE(StartLogger("apps\\logger.exe"));
  // The settings hide every entry while the program runs.
  folder.Write("Drivers\\Alpha\\DuMenu.ini", "[Player]\r\nExeFileName=" + loggerPath + "\r\nVisible=0\r\n");
  SendMessageA(menu, UM_REBUILDMENU, 0, 0);
  ASSERT_NO_FATAL_FAILURE(EndLogger(0));
  PressButton(0);
  ASSERT_TRUE(running->Settle());
  EXPECT_FALSE(IsWindowVisible(menu)) << "no entries, no menu";

  // The menu's navigation is in charge again: entries come back with a
  // rebuild, and hide/show shows them.
  folder.Write("Drivers\\Alpha\\DuMenu.ini", "[Player]\r\nExeFileName=" + loggerPath + "\r\n");
  SendMessageA(menu, UM_REBUILDMENU, 0, 0);
  PressButton(kHideShow);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait));
}

// What a keyboard would give: the scan code and the extended-key flag in the
// lParam of each key message, for programs that read keys by scan code.
TEST_F(ProgramTest, ReplayedKeysCarryTheScanCodeAndExtendedFlagOfAKeyboard) {
  const struct {
    uint32_t button;  // the plug-in's index and code alike (neither 3 nor 7)
    const char* keys;
    std::vector<std::string> logged;  // "down <key> scan <scan code> extended <flag>", then the ups
  } cases[] = {
      {0, "65", {"down 65 scan 30 extended 0", "up 65 scan 30 extended 0"}},   // A
      {1, "49", {"down 49 scan 2 extended 0", "up 49 scan 2 extended 0"}},     // 1
      {2, "37", {"down 37 scan 75 extended 1", "up 37 scan 75 extended 1"}},   // Left, not keypad 4
      {4, "38", {"down 38 scan 72 extended 1", "up 38 scan 72 extended 1"}},   // Up
      {5, "39", {"down 39 scan 77 extended 1", "up 39 scan 77 extended 1"}},   // Right
      {6, "40", {"down 40 scan 80 extended 1", "up 40 scan 80 extended 1"}},   // Down
      {8, "36", {"down 36 scan 71 extended 1", "up 36 scan 71 extended 1"}},   // Home
      {9, "35", {"down 35 scan 79 extended 1", "up 35 scan 79 extended 1"}},   // End
      {10, "33", {"down 33 scan 73 extended 1", "up 33 scan 73 extended 1"}},  // Page Up
      {11, "45", {"down 45 scan 82 extended 1", "up 45 scan 82 extended 1"}},  // Insert
      {12, "46", {"down 46 scan 83 extended 1", "up 46 scan 83 extended 1"}},  // Delete
      // Right Ctrl reaches a window as Ctrl with the extended flag.
      {13, "163", {"down 17 scan 29 extended 1", "up 17 scan 29 extended 1"}},
      {14, "175", {"down 175 scan 48 extended 1", "up 175 scan 48 extended 1"}},  // Volume Up, not B
      {15,
       "16,39",
       {"down 16 scan 42 extended 0", "down 39 scan 77 extended 1", "up 39 scan 77 extended 1",
        "up 16 scan 42 extended 0"}},  // Shift+Right: Shift, and the dedicated Right
  };
  std::string keys;
  for (const auto& c : cases) keys += std::to_string(c.button) + "=" + c.keys + "\r\n";
  ASSERT_NO_FATAL_FAILURE(StartLogger("apps\\logger.exe", "", keys));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == logger; }, kWait));
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    PressButton(c.button);
    expected.insert(expected.end(), c.logged.begin(), c.logged.end());
    EXPECT_TRUE(WaitUntil([&] { return LogLines(folder.Read(loggerLog + ".scan")).size() >= expected.size(); }, kWait))
        << c.keys;
  }
  EXPECT_EQ(LogLines(folder.Read(loggerLog + ".scan")), expected);
}

namespace {

std::wstring WindowTextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

// Whether the window's screen area shows colour somewhere.
bool Shows(HWND window, COLORREF colour) {
  RECT area{};
  GetWindowRect(window, &area);
  return RowShowingColour({MenuRowView{"", area}}, colour) == 0;
}

}  // namespace

// "Show keys": over the running program, the list of the buttons with keys
// and what each sends; the same button or its time hides it, and the other
// buttons go on sending their keys meanwhile.
TEST_F(ProgramTest, ShowKeysListsTheEntrysKeysOverTheProgramWhileTheKeysGoOn) {
  // Button 20 is "Show keys"; the list stays 4 seconds, not 5, so that the
  // wait for its end is short.
  keyHelpButton = 20;
  environment = {L"KESTRUM_TEST_KEY_HELP_MS=4000"};
  // The plug-in posts code 7 for button 3 and code 3 for button 7.
  ASSERT_NO_FATAL_FAILURE(StartLogger("apps\\logger.exe", "", "0=65\r\n3=17,67\r\n5=17,80\r\n20=17,88\r\n"));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == logger; }, kWait));
  // Keys read as in the hot-key grid, with the layout's own names: "Ctrl"
  // on Windows, "Control" under Wine.
  const std::wstring ctrl = SystemKeyName(VK_CONTROL, false);
  ASSERT_FALSE(ctrl.empty());
  const std::wstring expected = L"Button 0 \u2014 A\nButton 3 \u2014 " + ctrl + L"+C\nButton 5 \u2014 " + ctrl + L"+P";

  PressButton(20);
  HWND list = running->WaitForWindowOfClass("KestrumKeyHelp", kWait);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitForVisible(list, true, kWait));
  EXPECT_EQ(WindowTextOf(list), expected) << "the buttons with keys, by the codes they post; not Show keys itself";
  const LONG style = GetWindowLongW(list, GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_EX_TOPMOST);
  EXPECT_TRUE(style & WS_EX_NOACTIVATE);
  EXPECT_TRUE(Above(list, logger)) << "over the program";
  EXPECT_EQ(GetForegroundWindow(), logger) << "the program keeps the foreground";
  EXPECT_FALSE(IsWindowVisible(menu));
  // In the middle of the menu's display, in the menu's colours.
  MONITORINFO display{};
  display.cbSize = sizeof display;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(menu, MONITOR_DEFAULTTOPRIMARY), &display));
  RECT area{};
  GetWindowRect(list, &area);
  EXPECT_LE(std::abs((area.left - display.rcMonitor.left) - (display.rcMonitor.right - area.right)), 1);
  EXPECT_LE(std::abs((area.top - display.rcMonitor.top) - (display.rcMonitor.bottom - area.bottom)), 1);
  EXPECT_EQ(Eventually([&] { return Shows(list, kNavy) ? 1 : 0; }, 1), 1) << "the buttons in the active colour";
  EXPECT_EQ(Eventually([&] { return Shows(list, kSkyBlue) ? 1 : 0; }, 1), 1) << "their keys in the passive colour";

  // The other buttons go on: Ctrl+C (button 3, code 7) reaches the
  // program, the list stays.
  PressButton(7);
  EXPECT_TRUE(LoggerLogged("up 17"));
  EXPECT_EQ(CountOf(LogLines(folder.Read(loggerLog)), "down 67"), 1);
  EXPECT_TRUE(IsWindowVisible(list));

  // The second press hides it, and sends nothing: Show keys' own Ctrl+X
  // never reaches the program.
  PressButton(20);
  EXPECT_TRUE(WaitForVisible(list, false, kWait));
  PressButton(0);
  EXPECT_TRUE(LoggerLogged("down 65"));
  EXPECT_EQ(CountOf(LogLines(folder.Read(loggerLog)), "down 88"), 0);
  EXPECT_FALSE(IsWindowVisible(list)) << "another button does not bring it up";

  // Left alone, it goes by itself.
  PressButton(20);
  ASSERT_TRUE(WaitForVisible(list, true, kWait));
  ASSERT_TRUE(running->Settle());
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_TRUE(WaitForVisible(list, false, kWait)) << "hidden after its time, without a press";
  EXPECT_EQ(GetForegroundWindow(), logger);

  // Shown when the program ends: the press that brings the menu back takes
  // the list away.
  PressButton(20);
  ASSERT_TRUE(WaitForVisible(list, true, kWait));
  ASSERT_NO_FATAL_FAILURE(EndLogger(0));
  PressButton(20);
  EXPECT_TRUE(WaitForVisible(menu, true, kWait));
  EXPECT_FALSE(IsWindowVisible(list));
}

// An entry without keys still answers Show keys, with a line that says so.
TEST_F(ProgramTest, ShowKeysForAnEntryWithoutKeysSaysThereAreNone) {
  keyHelpButton = 20;
  ASSERT_NO_FATAL_FAILURE(StartLogger("apps\\logger.exe", "", "20=65\r\n"));
  PressButton(20);
  HWND list = running->WaitForWindowOfClass("KestrumKeyHelp", kWait);
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(WaitForVisible(list, true, kWait));
  EXPECT_EQ(WindowTextOf(list), L"No remote button has keys for this program");
  PressButton(20);
  EXPECT_TRUE(WaitForVisible(list, false, kWait));
  EXPECT_EQ(CountOf(LogLines(folder.Read(loggerLog)), "down 65"), 0) << "Show keys sends nothing";
}
