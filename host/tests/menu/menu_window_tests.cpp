// The menu window in this process: the control messages the settings window
// sends, and navigation by the control codes they set.
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "config/settings_root.h"
#include "host/menu/control_messages.h"
#include "host/menu/displays.h"
#include "host/menu/entry_icon.h"
#include "host/menu/key_help_window.h"
#include "host/menu/menu_messages.h"
#include "host/menu/menu_window.h"
#include "host/menu/notice_window.h"
#include "host/menu/tray_icon.h"
#include "host/remote/active_receiver.h"
#include "host/base/builtin_texts.h"
#include "host/forms/dpi.h"
#include "host/tests/support/kestrum_process.h"
#include "host/tests/support/stand_in_activator.h"
#include "win32/code_page.h"
#include "testsupport/build_paths.h"
#include "testsupport/message_pump.h"
#include "testsupport/temp_dir.h"
#include "testsupport/tray_probe.h"

namespace fs = std::filesystem;

namespace {

constexpr COLORREF kNavy = RGB(0, 0, 0x80);

class MenuWindowTest : public testing::Test {
 protected:
  MenuWindowTest() {
    fs::create_directories(dir.Path() / "Drivers" / "Alpha");
    fs::copy_file(TestPluginDir() + "\\plugin_alpha.dll", dir.Path() / "Drivers" / "plugin_alpha.dll");
    dir.WriteFile("Drivers\\Alpha\\DuMenu.ini",
                  "[A]\r\nExeFileName=a\r\n[B]\r\nExeFileName=b\r\n[C]\r\nExeFileName=c\r\n"
                  "[D]\r\nExeFileName=d\r\n[E]\r\nExeFileName=e\r\n");
    receiver.Select("Alpha");
    plugins = std::make_unique<PluginHost>(settingsRoot.Folder() + "Drivers\\");
    plugins->ActivatePlugin(0);
    menu = std::make_unique<MenuWindow>(*plugins, settingsRoot, receiver, MenuWindow::SettingsAccess{});
  }
  ~MenuWindowTest() override {
    menu.reset();
    plugins.reset();
  }

  HWND Menu() const { return menu->Handle(); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const MenuRowView& row : MenuRowsOf(Menu())) texts.push_back(row.Text);
    return texts;
  }
  void Press(uint32_t code) {
    PostMessageA(HWND_BROADCAST, menu->Router().MessageId(), code, 0);
    for (int i = 0; i < 5; ++i) {
      Application::Instance().HandleWaitingMessages();
      Sleep(10);
    }
  }
  void Send(UINT message, std::vector<int32_t> record) { SendControlRecord(Menu(), message, record); }
  // The first row showing colour, once it is expected (the screen may lag a paint).
  int RowInColour(COLORREF colour, int expected, size_t rowsLookedAt = 4) {
    return Eventually(
        [&] {
          RedrawWindow(Menu(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
          PumpMessagesFor(20);
          std::vector<MenuRowView> rows = MenuRowsOf(Menu());
          rows.resize(std::min(rows.size(), rowsLookedAt));
          return RowShowingColour(rows, colour);
        },
        expected);
  }

  TempDir dir;
  SettingsRoot settingsRoot{dir.WithSeparator()};
  ActiveReceiver receiver;
  std::unique_ptr<PluginHost> plugins;
  std::unique_ptr<MenuWindow> menu;
};

}  // namespace

TEST_F(MenuWindowTest, BuildsHiddenWithTheVisibleEntriesOnThreeRows) {
  EXPECT_FALSE(IsWindowVisible(Menu()));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B", "C"}));
  const auto rows = MenuRowsOf(Menu());
  RECT window;
  GetWindowRect(Menu(), &window);
  EXPECT_EQ(window.right - window.left, 362);
  EXPECT_EQ(window.bottom - window.top, 296);
  for (const MenuRowView& row : rows) {
    // Centred: the same room on both sides, give or take the odd pixel.
    EXPECT_LE(std::abs((row.Bounds.left - window.left) - (window.right - row.Bounds.right)), 1) << row.Text;
  }
}

TEST_F(MenuWindowTest, SpeedAndRowsRebuildTheMenuHiddenOnTheFirstEntry) {
  Press(28);
  ASSERT_TRUE(IsWindowVisible(Menu()));
  Press(33);
  Send(UM_SETSPEEDANDROWS, {150, 2});
  EXPECT_FALSE(IsWindowVisible(Menu()));
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B"}));
  Press(28);
  EXPECT_EQ(RowInColour(kNavy, 0), 0);

  Send(UM_SETSPEEDANDROWS, {150, 0});  // no row chosen in the settings: one row still shows
  EXPECT_EQ(Texts(), std::vector<std::string>{"A"});
}

TEST_F(MenuWindowTest, NewColoursRecolourTheRowsWithoutMovingTheHighlight) {
  Press(28);
  Press(33);
  ASSERT_EQ(RowInColour(kNavy, 1), 1);
  const COLORREF red = RGB(0xFF, 0, 0), green = RGB(0, 0xC0, 0);
  Send(UM_SETCOLOURS, {static_cast<int32_t>(red), static_cast<int32_t>(green), 0x00FFFFFF});
  EXPECT_TRUE(IsWindowVisible(Menu()));
  EXPECT_EQ(RowInColour(red, 1), 1);
  EXPECT_EQ(RowInColour(kNavy, -1), -1);
  EXPECT_EQ(RowInColour(green, 0, 1), 0) << "the top row is drawn in the new passive colour";
}

TEST_F(MenuWindowTest, ControlButtonsChangeWhichCodesSteerTheMenu) {
  Send(UM_SETCONTROLBUTTONS, {1, 2, 3, 4});
  Press(28);
  EXPECT_FALSE(IsWindowVisible(Menu())) << "28 no longer shows the menu";
  Press(4);
  ASSERT_TRUE(IsWindowVisible(Menu()));
  Press(2);
  Press(2);
  EXPECT_EQ(RowInColour(kNavy, 2), 2);
  Press(1);
  EXPECT_EQ(RowInColour(kNavy, 1), 1);

  // "No button" (-1) never matches, not even a code of all ones.
  Send(UM_SETCONTROLBUTTONS, {-1, -1, -1, -1});
  Press(0xFFFFFFFFu);
  EXPECT_TRUE(IsWindowVisible(Menu()));
  EXPECT_EQ(RowInColour(kNavy, 1), 1);
}

TEST_F(MenuWindowTest, AMenuFileWithoutVisibleEntriesMeansNoMenu) {
  dir.WriteFile("Drivers\\Alpha\\DuMenu.ini", "[Hidden]\r\nExeFileName=x\r\nVisible=0\r\n");
  SendMessageA(Menu(), UM_REBUILDMENU, 0, 0);
  EXPECT_TRUE(Texts().empty());
  Press(28);
  EXPECT_FALSE(IsWindowVisible(Menu())) << "every button is ignored without a menu";
}

TEST_F(MenuWindowTest, TheTrayIconComesBackWhenExplorerRestarts) {
  ASSERT_TRUE(TrayIconExists(Menu()));
  // Explorer restarting forgets every icon, then announces itself.
  NOTIFYICONDATAA data{};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = Menu();
  data.uID = 0;
  ASSERT_TRUE(Shell_NotifyIconA(NIM_DELETE, &data));
  ASSERT_FALSE(TrayIconExists(Menu()));
  SendMessageA(Menu(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(TrayIconExists(Menu()));
  // Announced again while the icon is there: it stays, and goes with the window.
  SendMessageA(Menu(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
  EXPECT_TRUE(TrayIconExists(Menu()));
  const HWND owner = Menu();
  menu.reset();
  EXPECT_FALSE(TrayIconExists(owner));
}

namespace {

void SetStatusAnswer(const char* answer) { SetEnvironmentVariableA("KESTRUM_TEST_DRIVER_STATUS", answer); }

// The pixels of a bitmap as 32-bit colours, top row first.
std::vector<RGBQUAD> PixelsOf(HBITMAP bitmap) {
  BITMAP shape{};
  GetObjectW(bitmap, sizeof shape, &shape);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = shape.bmWidth;
  format.bmiHeader.biHeight = -shape.bmHeight;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  std::vector<RGBQUAD> pixels(static_cast<size_t>(shape.bmWidth) * static_cast<size_t>(shape.bmHeight));
  const HDC dc = CreateCompatibleDC(nullptr);
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(shape.bmHeight), pixels.data(), &format, DIB_RGB_COLORS);
  DeleteDC(dc);
  return pixels;
}

}  // namespace

TEST(MenuWindowStatus, TheTrayTipIconAndStatusLineFollowThePlugin) {
  TempDir dir;
  fs::create_directories(dir.Path() / "Drivers" / "Status");
  fs::copy_file(TestPluginDir() + "\\plugin_status.dll", dir.Path() / "Drivers" / "plugin_status.dll");
  SettingsRoot settingsRoot{dir.WithSeparator()};
  ActiveReceiver receiver;
  receiver.Select("Status");
  PluginHost plugins(settingsRoot.Folder() + "Drivers\\");
  ASSERT_TRUE(plugins.ActivatePlugin(0));
  SetStatusAnswer("1|127.0.0.1:8765, next try in 8 s");
  MenuWindow menu(plugins, settingsRoot, receiver, MenuWindow::SettingsAccess{});
  std::vector<std::wstring> lines;
  menu.StatusIndicator().OnLineChanged = [&](const std::wstring& line) { lines.push_back(line); };

  // The menu window's own timer asks the plug-in.
  const std::wstring waiting = L"Status: waiting (127.0.0.1:8765, next try in 8 s)";
  EXPECT_TRUE(PumpMessagesUntil([&] { return menu.Tray().Hint() == L"Remote console\n" + waiting; }, 5000))
      << Narrow(menu.Tray().Hint());
  EXPECT_FALSE(menu.Tray().ShowsReady());
  EXPECT_EQ(lines, std::vector<std::wstring>{waiting});

  SetStatusAnswer("0|");
  menu.StatusIndicator().Refresh();
  EXPECT_EQ(menu.Tray().Hint(), L"Remote console\nStatus: ready");
  EXPECT_TRUE(menu.Tray().ShowsReady());
  menu.StatusIndicator().Refresh();
  EXPECT_EQ(lines, (std::vector<std::wstring>{waiting, L"Status: ready"})) << "an unchanged status is told once";

  // A language change retells the same status in its words.
  MessageTexts& texts = CurrentTexts();
  texts.trayTip = L"\u041f\u0443\u043b\u044c\u0442";
  texts.receiverReady = L"\u0433\u043e\u0442\u043e\u0432";
  menu.RefreshTrayHint();
  EXPECT_EQ(menu.Tray().Hint(), L"\u041f\u0443\u043b\u044c\u0442\nStatus: \u0433\u043e\u0442\u043e\u0432");
  EXPECT_EQ(lines.back(), L"Status: \u0433\u043e\u0442\u043e\u0432");
  texts = MessageTexts{};
  SetStatusAnswer(nullptr);
}

TEST(MenuWindowStatus, TheNotReadyIconIsAGreyCopyWithTheSameOutline) {
  IconHandle original(CopyIcon(LoadIconW(nullptr, MAKEINTRESOURCEW(32512))));  // IDI_APPLICATION
  ASSERT_TRUE(original);
  IconHandle grey(MakeGreyIcon(original.get()));
  ASSERT_TRUE(grey);
  ICONINFO before{}, after{};
  ASSERT_TRUE(GetIconInfo(original.get(), &before));
  ASSERT_TRUE(GetIconInfo(grey.get(), &after));
  BitmapHandle beforeColour(before.hbmColor), beforeMask(before.hbmMask);
  BitmapHandle afterColour(after.hbmColor), afterMask(after.hbmMask);
  const std::vector<RGBQUAD> colours = PixelsOf(beforeColour.get());
  const std::vector<RGBQUAD> greys = PixelsOf(afterColour.get());
  ASSERT_EQ(colours.size(), greys.size());
  bool colourSeen = false;
  for (size_t i = 0; i < greys.size(); ++i) {
    EXPECT_EQ(greys[i].rgbRed, greys[i].rgbGreen) << i;
    EXPECT_EQ(greys[i].rgbGreen, greys[i].rgbBlue) << i;
    EXPECT_EQ(greys[i].rgbReserved, colours[i].rgbReserved) << "alpha kept at " << i;
    colourSeen = colourSeen || colours[i].rgbRed != colours[i].rgbGreen || colours[i].rgbGreen != colours[i].rgbBlue;
  }
  EXPECT_TRUE(colourSeen) << "the system's icon was grey already: the test shows nothing";
  const std::vector<RGBQUAD> maskBefore = PixelsOf(beforeMask.get());
  const std::vector<RGBQUAD> maskAfter = PixelsOf(afterMask.get());
  ASSERT_EQ(maskBefore.size(), maskAfter.size());
  for (size_t i = 0; i < maskBefore.size(); ++i) EXPECT_EQ(maskBefore[i].rgbRed, maskAfter[i].rgbRed) << i;
}

// The integrity check is a seam: Wine has no integrity levels. Through it,
// a program above Kestrum gets no keys and the user is told once, on screen;
// a program at Kestrum's level gets its keys and no notice.
TEST_F(MenuWindowTest, KeysThatCannotReachTheProgramAreNotSentAndTheNoticeSaysSoOnce) {
  fs::create_directories(dir.Path() / "apps");
  const fs::path logger = dir.Path() / "apps" / "logger.exe";
  fs::copy_file(TestPluginDir() + "\\key_logger.exe", logger);
  dir.WriteFile("Drivers\\Alpha\\DuMenu.ini", "[Player]\r\nExeFileName=" + logger.string() + "\r\n0=65\r\n");
  for (const bool aboveUs : {true, false}) {
    SCOPED_TRACE(aboveUs ? "above Kestrum" : "at Kestrum's level");
    int asked = 0;
    menu->SetReplayTargetCheck([&](HANDLE process) {
      EXPECT_NE(process, nullptr);
      ++asked;
      return aboveUs;
    });
    std::filesystem::remove(logger.string() + ".log");
    SendMessageW(Menu(), UM_REBUILDMENU, 0, 0);
    Press(28);  // hide/show
    Press(34);  // select: the logger starts
    HWND loggerWindow = nullptr;
    ASSERT_TRUE(
        WaitUntil([&] { return (loggerWindow = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, 15000));
    ASSERT_TRUE(
        WaitUntil([&] { return dir.ReadFile("apps\\logger.exe.log").find("ready") != std::string::npos; }, 15000));
    Press(0);
    Press(1);  // no keys for this button: nothing to ask
    const auto loggedA = [&] { return dir.ReadFile("apps\\logger.exe.log").find("down 65") != std::string::npos; };
    HWND notice = FindWindowW(L"KestrumNotice", nullptr);
    if (aboveUs) {
      ASSERT_NE(notice, nullptr);
      EXPECT_TRUE(IsWindowVisible(notice));
      wchar_t text[200] = {};
      GetWindowTextW(notice, text, 200);
      EXPECT_STREQ(text, L"Player runs as administrator: start Kestrum as administrator to send it keys");
      EXPECT_NE(GetForegroundWindow(), notice) << "the notice takes nobody's foreground";
      ShowWindow(notice, SW_HIDE);
      Press(0);
      EXPECT_FALSE(IsWindowVisible(notice)) << "once per started program";
      EXPECT_EQ(asked, 2);
      PumpMessagesFor(300);
      EXPECT_FALSE(loggedA()) << "no key was sent";
    } else {
      EXPECT_TRUE(WaitUntil(loggedA, 15000));
      EXPECT_EQ(asked, 1);
      EXPECT_TRUE(notice == nullptr || !IsWindowVisible(notice)) << "no notice";
    }
    DWORD id = 0;
    GetWindowThreadProcessId(loggerWindow, &id);
    const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
    PostMessageA(loggerWindow, WM_CLOSE, 0, 0);
    ASSERT_TRUE(process && WaitForSingleObject(process.get(), 15000) == WAIT_OBJECT_0);
    Press(0);  // the program's end: the menu takes over again
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Menu()) != FALSE; }, 15000));
    Press(28);  // hidden again for the next round
  }
}

// The check is asked of the process whose window is in front at each press,
// not only of the started one: keys go wherever the foreground is, and an
// elevated window of another program (or an elevated child of the started
// one) drops them without a sign.
TEST_F(MenuWindowTest, AnElevatedWindowInFrontOfTheStartedProgramGetsNoKeysAndTheNoticeNamesIt) {
  fs::create_directories(dir.Path() / "apps");
  const fs::path logger = dir.Path() / "apps" / "logger.exe";
  const fs::path other = dir.Path() / "apps" / "other.exe";
  fs::copy_file(TestPluginDir() + "\\key_logger.exe", logger);
  fs::copy_file(TestPluginDir() + "\\key_logger.exe", other);
  dir.WriteFile("Drivers\\Alpha\\DuMenu.ini", "[Player]\r\nExeFileName=" + logger.string() +
                                                  "\r\n0=65\r\n[Console]\r\nExeFileName=" + other.string() +
                                                  "\r\n0=66\r\n");
  DWORD otherId = 0, elevatedChild = 0;
  std::vector<DWORD> asked;
  menu->SetReplayTargetCheck([&](HANDLE process) {
    asked.push_back(GetProcessId(process));
    return GetProcessId(process) == otherId || GetProcessId(process) == elevatedChild;
  });
  SendMessageW(Menu(), UM_REBUILDMENU, 0, 0);
  Press(28);  // hide/show
  Press(34);  // select: Player, the first entry, starts
  const auto inFront = [](DWORD& id) {
    HWND front = GetForegroundWindow();
    wchar_t name[64] = {};
    if (!front || !GetClassNameW(front, name, 64) || std::wstring(name) != L"KestrumTestKeyLogger") return false;
    GetWindowThreadProcessId(front, &id);
    return true;
  };
  DWORD playerId = 0;
  ASSERT_TRUE(WaitUntil([&] { return inFront(playerId); }, 15000));
  ASSERT_TRUE(
      WaitUntil([&] { return dir.ReadFile("apps\\logger.exe.log").find("ready") != std::string::npos; }, 15000));

  // Another program comes up in front of it, started by the user.
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::wstring commandLine = L"\"" + other.wstring() + L"\"";
  ASSERT_TRUE(CreateProcessW(other.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &info));
  const KernelHandle otherProcess(info.hProcess), otherThread(info.hThread);
  otherId = info.dwProcessId;
  DWORD front = 0;
  ASSERT_TRUE(WaitUntil([&] { return inFront(front) && front == otherId; }, 15000));
  ASSERT_TRUE(WaitUntil([&] { return dir.ReadFile("apps\\other.exe.log").find("ready") != std::string::npos; }, 15000));

  Press(0);
  HWND notice = FindWindowW(L"KestrumNotice", nullptr);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(IsWindowVisible(notice));
  wchar_t text[200] = {};
  GetWindowTextW(notice, text, 200);
  EXPECT_STREQ(text, L"Console runs as administrator: start Kestrum as administrator to send it keys");
  EXPECT_EQ(asked, std::vector<DWORD>{otherId}) << "the process in front was asked, not the started one";
  ShowWindow(notice, SW_HIDE);
  Press(0);
  EXPECT_FALSE(IsWindowVisible(notice)) << "once for that process";
  PumpMessagesFor(300);
  EXPECT_EQ(dir.ReadFile("apps\\other.exe.log").find("down 66"), std::string::npos) << "no key was sent";

  // The started program in front again: its keys go.
  PostMessageA(GetForegroundWindow(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitForSingleObject(otherProcess.get(), 15000) == WAIT_OBJECT_0);
  HWND player = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (player = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, 15000));
  SetForegroundWindow(player);
  ASSERT_TRUE(WaitUntil([&] { return inFront(front) && front == playerId; }, 15000));
  Press(0);
  EXPECT_TRUE(
      WaitUntil([&] { return dir.ReadFile("apps\\logger.exe.log").find("down 65") != std::string::npos; }, 15000));
  EXPECT_EQ(asked.back(), playerId);
  EXPECT_FALSE(IsWindowVisible(notice));
  // A process of the started program that runs above Kestrum (as an
  // elevated child would): the user is told about it too, though a notice
  // was shown for the other program before.
  elevatedChild = playerId;
  Press(0);
  EXPECT_TRUE(IsWindowVisible(notice));
  GetWindowTextW(notice, text, 200);
  EXPECT_STREQ(text, L"Player runs as administrator: start Kestrum as administrator to send it keys");
  ShowWindow(notice, SW_HIDE);

  const KernelHandle playerProcess(OpenProcess(SYNCHRONIZE, FALSE, playerId));
  PostMessageA(player, WM_CLOSE, 0, 0);
  ASSERT_TRUE(playerProcess && WaitForSingleObject(playerProcess.get(), 15000) == WAIT_OBJECT_0);
  Press(0);  // the program's end: the menu takes over again
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Menu()) != FALSE; }, 15000));
}

// The notification area shows the small-icon size of the taskbar display's
// DPI (16 pixels at 96, 24 at 144), whatever display the menu stands on: the
// menu moving to a display of another scale leaves the icon as it is. Drawn
// at another DPI, it takes that DPI's size. Wine has one display, at one
// scale: a taskbar on a display of another scale cannot be made here.
TEST_F(MenuWindowTest, TheTrayIconIsDrawnAtTheSmallIconSizeOfTheTaskbarsDpi) {
  const int taskbarSize = SystemMetricForDpi(SM_CXSMICON, TaskbarDpi());
  EXPECT_EQ(menu->Tray().IconSize().cx, taskbarSize) << "at the DPI it starts at";
  TrayIcon drawn(Menu());  // never added: only its pictures
  for (const UINT dpi : {144u, 96u, 120u}) {
    RECT suggested;
    GetWindowRect(Menu(), &suggested);
    SendMessageW(Menu(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(menu->Tray().IconSize().cx, taskbarSize) << "the menu on a display at " << dpi;
    drawn.SetDpi(dpi);
    const SIZE size = drawn.IconSize();
    const int expected = MulDiv(16, static_cast<int>(dpi), 96);
    EXPECT_EQ(size.cx, expected) << dpi;
    EXPECT_EQ(size.cy, expected) << dpi;
  }
  SendMessageW(Menu(), WM_DISPLAYCHANGE, 32, MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  EXPECT_EQ(menu->Tray().IconSize().cx, taskbarSize) << "back to the taskbar's when the displays change";
}

// The notice's type and size are those of the display it shows on, and of
// the new display's scale when it moves (WM_DPICHANGED, to where the system
// suggests). Wine has one display at one scale: the move is a message here.
TEST(NoticeWindowTest, ItsTypeAndSizeFollowTheDpiOfItsDisplay) {
  NoticeWindow notice;
  MONITORINFO display{};
  display.cbSize = sizeof display;
  const HMONITOR primary = MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY);
  ASSERT_TRUE(GetMonitorInfoW(primary, &display));
  const ScreenRect work{display.rcWork.left, display.rcWork.top, display.rcWork.right, display.rcWork.bottom};
  const auto fontHeight = [&] {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(notice.Handle(), WM_GETFONT, 0, 0));
    return handle && GetObjectW(handle, sizeof font, &font) ? font.lfHeight : 0;
  };
  const auto area = [&] {
    RECT r{};
    GetWindowRect(notice.Handle(), &r);
    return r;
  };
  notice.Show(L"Player runs as administrator: start Kestrum as administrator to send it keys", RGB(0, 0, 0),
              RGB(0xFF, 0xFF, 0xFF), work);
  const int startDpi = static_cast<int>(MonitorDpi(primary));
  EXPECT_EQ(fontHeight(), -MulDiv(20, startDpi, 72));
  EXPECT_EQ(area().right - area().left, MulDiv(480, startDpi, 96));
  int lastHeight = 0;
  for (const UINT dpi : {96u, 144u, 192u}) {
    RECT suggested{100, 80, 300, 200};
    SendMessageW(notice.Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(fontHeight(), -MulDiv(20, static_cast<int>(dpi), 72)) << dpi;
    const RECT now = area();
    EXPECT_EQ(now.left, 100) << dpi;
    EXPECT_EQ(now.top, 80) << dpi;
    EXPECT_EQ(now.right - now.left, MulDiv(480, static_cast<int>(dpi), 96)) << dpi;
    EXPECT_GT(now.bottom - now.top, lastHeight) << "the larger type needs more height: " << dpi;
    lastHeight = now.bottom - now.top;
    EXPECT_TRUE(IsWindowVisible(notice.Handle()));
  }
  ShowWindow(notice.Handle(), SW_HIDE);
  RECT suggested{0, 0, 100, 100};
  SendMessageW(notice.Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_FALSE(IsWindowVisible(notice.Handle())) << "a hidden notice stays hidden";
}

// The list of a started program's keys fits the display however many
// buttons have keys: its type shrinks (and the lines stay whole) rather than
// running off the screen; a short list keeps the large type.
TEST(KeyHelpWindowTest, ALongListFitsTheDisplayAndAShortOneKeepsItsLargeType) {
  KeyHelpWindow list;
  const KeyHelpWindow::Look look{RGB(0, 0, 0x80), RGB(0xA6, 0xCA, 0xF0), RGB(0xFF, 0xFB, 0xF0)};
  MONITORINFO display{};
  display.cbSize = sizeof display;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(nullptr, MONITOR_DEFAULTTOPRIMARY), &display));
  const ScreenRect work{display.rcWork.left, display.rcWork.top, display.rcWork.right, display.rcWork.bottom};
  const auto height = [&] {
    RECT area{};
    GetWindowRect(list.Handle(), &area);
    EXPECT_GE(area.left, display.rcWork.left);
    EXPECT_GE(area.top, display.rcWork.top);
    EXPECT_LE(area.right, display.rcWork.right);
    EXPECT_LE(area.bottom, display.rcWork.bottom);
    return area.bottom - area.top;
  };

  std::vector<KeyHelpLine> lines;
  for (int i = 0; i < 60; ++i) lines.push_back({L"Button " + std::to_wstring(i), L"Ctrl+Alt+Shift+F12"});
  list.Show(lines, L"none", look, work, nullptr);
  EXPECT_TRUE(list.Shown());
  height();
  const std::wstring text = list.Caption();
  EXPECT_EQ(std::count(text.begin(), text.end(), L'\n'), 59) << "every line is there";

  list.Show({{L"OK", L"Enter"}}, L"none", look, work, nullptr);
  EXPECT_EQ(list.Caption(), L"OK \u2014 Enter");
  EXPECT_GE(height(), MulDiv(30, static_cast<int>(WindowDpi(list.Handle())), 72)) << "one line of large type";
  list.Hide();
  EXPECT_FALSE(list.Shown());
  list.Show({}, L"No keys", look, work, nullptr);
  EXPECT_EQ(list.Caption(), L"No keys");
}

namespace {

// Three displays side by side, the main one in the middle; the right one is
// the monitor that Wine's windows are on, so it holds the program in front.
HMONITOR frontMonitor = nullptr;
std::vector<Display> ThreeDisplays() {
  return {
      {{{-1280, 0, 0, 984}, false}, {-1280, 0, 0, 1024}, nullptr, L"Left"},
      {{{0, 0, 1920, 1040}, true}, {0, 0, 1920, 1080}, nullptr, L"Main"},
      {{{1920, 100, 3200, 900}, false}, {1920, 0, 3200, 1024}, frontMonitor, L"Right"},
  };
}

// Restores the system's list of displays when it goes.
struct StandInDisplays {
  explicit StandInDisplays(DisplayLister lister) { ListDisplaysWith(lister); }
  ~StandInDisplays() { ListDisplaysWith(nullptr); }
  StandInDisplays(const StandInDisplays&) = delete;
  StandInDisplays& operator=(const StandInDisplays&) = delete;
};

}  // namespace

// Each choice the settings send puts the menu in the middle of that
// display's work area when it shows next; a display that is gone means the
// main one, and "the display in front" the one of the window in front.
TEST_F(MenuWindowTest, TheMenuStandsInTheMiddleOfTheChosenDisplay) {
  const HWND program = CreateWindowExW(0, L"STATIC", L"program in front", WS_POPUP | WS_VISIBLE, 100, 100, 200, 100,
                                       nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(program, nullptr);
  frontMonitor = MonitorFromWindow(program, MONITOR_DEFAULTTONEAREST);
  const StandInDisplays displays(ThreeDisplays);
  struct Case {
    int32_t choice;
    POINT centre;
  };
  const Case cases[] = {
      {1, {-640, 492}},
      {kMenuOnMainDisplay, {960, 520}},
      {3, {2560, 500}},
      {2, {960, 520}},
      {4, {960, 520}},  // gone
      {kMenuOnFrontDisplay, {2560, 500}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    Send(UM_SETMENUDISPLAY, {c.choice});
    if (c.choice == kMenuOnFrontDisplay) {
      SetForegroundWindow(program);
      ASSERT_TRUE(PumpMessagesUntil([&] { return GetForegroundWindow() == program; }, 5000));
    }
    Press(28);
    ASSERT_TRUE(IsWindowVisible(Menu()));
    RECT shown{};
    GetWindowRect(Menu(), &shown);
    EXPECT_NEAR((shown.left + shown.right) / 2, c.centre.x, 1);
    EXPECT_NEAR((shown.top + shown.bottom) / 2, c.centre.y, 1);
    Press(28);
    ASSERT_FALSE(IsWindowVisible(Menu()));
  }
  DestroyWindow(program);
}

// Left alone, the list stays 5 seconds: with the tests' shortening unset,
// it is still there just before and gone by itself soon after.
TEST(KeyHelpWindowTest, WithoutTheTestsShorteningTheListStaysFiveSeconds) {
  char saved[32] = {};
  const bool wasSet = GetEnvironmentVariableA("KESTRUM_TEST_KEY_HELP_MS", saved, sizeof saved) > 0;
  SetEnvironmentVariableA("KESTRUM_TEST_KEY_HELP_MS", nullptr);
  EXPECT_EQ(KeyHelpWindow::ShownMs(), 5000u);
  KeyHelpWindow list;
  const KeyHelpWindow::Look look{RGB(0, 0, 0x80), RGB(0xA6, 0xCA, 0xF0), RGB(0xFF, 0xFB, 0xF0)};
  const ScreenRect work{0, 0, 800, 600};
  const ULONGLONG shown = GetTickCount64();
  list.Show({{L"OK", L"Enter"}}, L"none", look, work, nullptr);
  ASSERT_TRUE(list.Shown());
  EXPECT_TRUE(PumpMessagesUntil([&] { return !list.Shown(); }, 10000)) << "it goes by itself";
  const ULONGLONG stayed = GetTickCount64() - shown;
  // The timer's clock ticks in steps of up to 16 ms.
  EXPECT_GE(stayed, 5000u - 20u);
  EXPECT_LT(stayed, 9000u);
  if (wasSet) SetEnvironmentVariableA("KESTRUM_TEST_KEY_HELP_MS", saved);
}

namespace {

// Reads and closes the first message box of caption that this thread shows,
// from a timer that the box's own loop runs.
class BoxReader {
 public:
  explicit BoxReader(const wchar_t* caption) : timer_(SetTimer(nullptr, 0, 50, Look)) {
    caption_ = caption;
    text_.clear();
  }
  ~BoxReader() { KillTimer(nullptr, timer_); }
  static const std::wstring& Text() { return text_; }

 private:
  static void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(L"#32770", caption_);
    if (!box || !IsWindowVisible(box) || !text_.empty()) return;
    wchar_t text[300] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 300);
    text_ = text;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  UINT_PTR timer_;
  static const wchar_t* caption_;
  static std::wstring text_;
};
const wchar_t* BoxReader::caption_ = nullptr;
std::wstring BoxReader::text_;

}  // namespace

// A Store app's entry, through the activation seam: the app is asked for by
// its id, and its process is then the started program, as any other is.
TEST_F(MenuWindowTest, AStoreAppEntryIsActivatedGetsItsKeysAndItsEndBringsTheMenuBack) {
  fs::create_directories(dir.Path() / "apps");
  const fs::path logger = dir.Path() / "apps" / "logger.exe";
  fs::copy_file(TestPluginDir() + "\\key_logger.exe", logger);
  dir.WriteFile("Drivers\\Alpha\\DuMenu.ini",
                "[Player]\r\nExeFileName=shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App\r\n0=65\r\n"
                "[Viewer]\r\nExeFileName=C:\\no such folder\\viewer.exe\r\n");
  auto activator = std::make_shared<StandInActivator>(logger.wstring());
  menu->SetAppActivator(activator);
  SendMessageW(Menu(), UM_REBUILDMENU, 0, 0);
  Press(28);  // hide/show
  Press(34);  // select: the app is activated
  EXPECT_EQ(activator->Asked, std::vector<std::wstring>{L"Contoso.Player_8wekyb3d8bbwe!App"});
  EXPECT_FALSE(IsWindowVisible(Menu()));
  HWND loggerWindow = nullptr;
  ASSERT_TRUE(
      WaitUntil([&] { return (loggerWindow = FindWindowA("KestrumTestKeyLogger", nullptr)) != nullptr; }, 15000));
  ASSERT_TRUE(
      WaitUntil([&] { return dir.ReadFile("apps\\logger.exe.log").find("ready") != std::string::npos; }, 15000));
  Press(0);
  EXPECT_TRUE(WaitUntil(
      [&] { return dir.ReadFile("apps\\logger.exe.log").find("down 65\r\nup 65\r\n") != std::string::npos; }, 15000))
      << dir.ReadFile("apps\\logger.exe.log");
  Press(34);  // the select button is the program's while it runs
  EXPECT_EQ(activator->Asked.size(), 1u);
  EXPECT_FALSE(IsWindowVisible(Menu()));

  DWORD id = 0;
  GetWindowThreadProcessId(loggerWindow, &id);
  const KernelHandle process(OpenProcess(SYNCHRONIZE, FALSE, id));
  PostMessageA(loggerWindow, WM_CLOSE, 0, 0);
  ASSERT_TRUE(process && WaitForSingleObject(process.get(), 15000) == WAIT_OBJECT_0);
  Press(0);  // the app's end: the menu takes over again, on the same entry
  ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(Menu()) != FALSE; }, 15000));
  EXPECT_EQ(RowInColour(kNavy, 0), 0);
  Press(33);
  EXPECT_EQ(RowInColour(kNavy, 1), 1) << "the next press steers the menu";

  // An app that cannot be activated: the launch-failure box with the entry's
  // text, and the menu stays hidden until the hide/show button.
  Press(35);
  activator->Answer = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  {
    const BoxReader reader(L"Attention!");
    Press(34);
    EXPECT_EQ(BoxReader::Text(), L"It`s imposible to run ' shell:AppsFolder\\Contoso.Player_8wekyb3d8bbwe!App '");
  }
  EXPECT_EQ(activator->Asked.size(), 2u);
  EXPECT_FALSE(IsWindowVisible(Menu()));
  Press(28);
  EXPECT_TRUE(IsWindowVisible(Menu()));
}

namespace {

RECT WindowBounds(HWND window) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  return bounds;
}

// The display the window stands on, whole and without the taskbar.
MONITORINFO DisplayOf(HWND window) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info);
  return info;
}

std::string PositionLineOf(HWND menu) {
  const HWND line = FindWindowExA(menu, nullptr, "KestrumMenuPosition", nullptr);
  if (!line) return "(none)";
  char text[64] = {};
  GetWindowTextA(line, text, sizeof text);
  return text;
}

}  // namespace

// The three sizes on the test session's display (1920 x 1080): Large is
// about half its width, Full screen covers it, and Classic is the small box
// of earlier versions, to which the menu goes back.
TEST_F(MenuWindowTest, TheMenuSizeSetsTheWindowOnItsDisplayAndTheRowsForItsHeight) {
  Send(UM_SETMENUSIZE, {1});
  EXPECT_FALSE(IsWindowVisible(Menu())) << "a new size rebuilds the menu hidden";
  Press(28);
  ASSERT_TRUE(IsWindowVisible(Menu()));
  const MONITORINFO display = DisplayOf(Menu());
  const LONG displayWidth = display.rcMonitor.right - display.rcMonitor.left;
  std::cout << "display " << displayWidth << " x " << display.rcMonitor.bottom - display.rcMonitor.top << "\n";
  RECT window = WindowBounds(Menu());
  const LONG width = window.right - window.left;
  EXPECT_GE(width * 100, displayWidth * 40) << width << " of " << displayWidth;
  EXPECT_LE(width * 100, displayWidth * 60) << width << " of " << displayWidth;
  const LONG workHeight = display.rcWork.bottom - display.rcWork.top;
  EXPECT_NEAR(window.bottom - window.top, workHeight * 2 / 3, 1);
  EXPECT_NEAR((window.left + window.right) / 2, (display.rcWork.left + display.rcWork.right) / 2, 1) << "centred";
  // All five entries fit its height; each row is as wide as the menu but
  // its margins, and the rows stand one under the other.
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  const auto rows = MenuRowsOf(Menu());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_GT(rows[i].Bounds.right - rows[i].Bounds.left, width * 4 / 5) << rows[i].Text;
    if (i > 0) {
      EXPECT_GE(rows[i].Bounds.top, rows[i - 1].Bounds.bottom) << rows[i].Text;
    }
  }
  EXPECT_EQ(PositionLineOf(Menu()), "1 of 5");
  // The highlighted row is a bar in the active colour: navy shows on it.
  EXPECT_EQ(RowInColour(kNavy, 0, 5), 0);
  Press(33);
  Press(33);
  EXPECT_EQ(PositionLineOf(Menu()), "3 of 5");
  EXPECT_EQ(RowInColour(kNavy, 2, 5), 2);
  Press(35);
  Press(35);
  Press(35);
  EXPECT_EQ(PositionLineOf(Menu()), "5 of 5") << "up from the first entry wraps to the last";

  Send(UM_SETMENUSIZE, {2});
  Press(28);
  ASSERT_TRUE(IsWindowVisible(Menu()));
  window = WindowBounds(Menu());
  EXPECT_TRUE(EqualRect(&window, &display.rcMonitor)) << "Full screen covers the whole display";
  EXPECT_EQ(Texts().size(), 5u);
  EXPECT_EQ(PositionLineOf(Menu()), "1 of 5");

  Send(UM_SETMENUSIZE, {0});
  window = WindowBounds(Menu());
  EXPECT_EQ(window.right - window.left, 362);
  EXPECT_EQ(window.bottom - window.top, 296);
  EXPECT_EQ(Texts(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(PositionLineOf(Menu()), "(none)") << "Classic has no position line";
}

// More entries than the Large menu holds: the rows scroll with the
// highlight and the position line counts along; a name wider than the row
// keeps its whole text in the row while it is drawn shortened.
TEST_F(MenuWindowTest, TheLargeMenuScrollsThroughMoreEntriesThanItsHeightHolds) {
  std::string menuFile;
  for (int i = 1; i <= 20; ++i) menuFile += "[Entry " + std::to_string(i) + "]\r\nExeFileName=missing.exe\r\n";
  menuFile += "[" + std::string(200, 'W') + "]\r\nExeFileName=missing.exe\r\n";
  dir.WriteFile("Drivers\\Alpha\\DuMenu.ini", menuFile);
  Send(UM_SETMENUSIZE, {1});
  Press(28);
  ASSERT_TRUE(IsWindowVisible(Menu()));
  const size_t shown = Texts().size();
  EXPECT_GE(shown, 3u);
  EXPECT_LT(shown, 21u) << "the height holds fewer rows than there are entries";
  EXPECT_EQ(PositionLineOf(Menu()), "1 of 21");
  for (size_t i = 0; i < shown; ++i) Press(33);
  EXPECT_EQ(PositionLineOf(Menu()), std::to_string(shown + 1) + " of 21");
  EXPECT_EQ(Texts().back(), "Entry " + std::to_string(shown + 1)) << "the highlight on the bottom row";
  // Up to the top row, one scroll to the first entry, one to the last.
  for (size_t i = 0; i < shown + 1; ++i) Press(35);
  EXPECT_EQ(PositionLineOf(Menu()), "21 of 21");
  EXPECT_EQ(Texts().front(), std::string(200, 'W')) << "the long name on the top row, whole in its caption";
  const auto rows = MenuRowsOf(Menu());
  const RECT window = WindowBounds(Menu());
  EXPECT_GE(rows.front().Bounds.left, window.left);
  EXPECT_LE(rows.front().Bounds.right, window.right) << "the long name's row stays inside the menu";
}

// Classic: a name wider than the window no longer hangs over both edges.
TEST_F(MenuWindowTest, AClassicRowWiderThanTheWindowStaysInsideIt) {
  dir.WriteFile("Drivers\\Alpha\\DuMenu.ini",
                "[Windows Media Player Classic Edition]\r\nExeFileName=a\r\n[B]\r\n"
                "ExeFileName=b\r\n");
  SendMessageA(Menu(), UM_REBUILDMENU, 0, 0);
  const auto rows = MenuRowsOf(Menu());
  ASSERT_EQ(rows.size(), 2u);
  const RECT window = WindowBounds(Menu());
  EXPECT_EQ(rows[0].Text, "Windows Media Player Classic Edition");
  EXPECT_GE(rows[0].Bounds.left, window.left);
  EXPECT_LE(rows[0].Bounds.right, window.right);
  EXPECT_LT(rows[1].Bounds.right - rows[1].Bounds.left, 100) << "a short name keeps its own width";
}

// The icon beside an entry: the program's own, or the plain default one
// for a program without icons, a missing file, a Store app, no path at all.
TEST(EntryIcon, TheProgramsIconOrThePlainDefaultWithoutFailing) {
  const HICON fallback = LoadIconA(nullptr, IDI_APPLICATION);
  struct Case {
    const char* what;
    std::wstring path;
    bool fromProgram;
  } cases[] = {
      {"a program with an icon, found by its bare name", L"notepad.exe", true},
      {"the same by its full path", L"C:\\windows\\system32\\notepad.exe", true},
      {"a program without icons", Widen(TestPluginDir()) + L"\\key_logger.exe", false},
      {"a program that is missing", L"C:\\Programs\\gone\\player.exe", false},
      {"a folder", L"C:\\windows", false},
      {"a Store app", L"shell:AppsFolder\\Microsoft.ZuneVideo_8wekyb3d8bbwe!Microsoft.ZuneVideo", false},
      {"no path", L"", false},
  };
  for (const Case& c : cases) {
    const EntryIcon icon = LoadEntryIcon(c.path, 48);
    EXPECT_EQ(icon.FromProgram(), c.fromProgram) << c.what;
    ASSERT_NE(icon.shown, nullptr) << c.what;
    if (!c.fromProgram) {
      EXPECT_EQ(icon.shown, fallback) << c.what;
    }
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(icon.shown, &info)) << c.what;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
  }
}
